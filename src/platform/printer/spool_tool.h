#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// The program itself never loads libcups: a print queue is spoken to by runs of the
// quillmark-spool tool, as
//
//   quillmark-spool status [QUEUE]
//   quillmark-spool print [QUEUE] [--title TITLE] [--type MIME] [--option NAME=VALUE]...
//   quillmark-spool jobs JOB...
//
// (no QUEUE: the user's default destination). status prints the queue's printer-state,
// printer-is-accepting-jobs and printer-state-reasons, a line "NAME VALUE..." each. print makes
// a job, prints its name as the spooler names it ("labels-12") once the server takes its
// document, and sends its standard input as that document. jobs prints "JOB STATE" for each
// job the server tells the job-state of, and "JOB unknown" for each it does not know (one
// gone with its queue). The tool exits with 0 when it is done, 1 when the
// server or the queue refuses or does not answer in time (the reason on its standard error),
// and 2 for a command line it does not take.

// How long the print server is given to answer a question about a queue or its jobs: a queue
// on a server that cannot be reached, or that does not answer, is not ready, and nobody waits
// on it.
constexpr std::chrono::milliseconds kCupsQueryTimeout{1500};

// The quillmark-spool installed with the running program (see HelperProgram).
std::string InstalledSpoolTool();

// The tool's answer taken apart: each line as its words.
std::vector<std::vector<std::string>> AnswerLines(std::string_view answer);

}  // namespace quillmark
