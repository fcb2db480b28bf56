#pragma once
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace quillmark {

// A document for a queue, as quillmark-spool's print is told it.
struct SpoolDocument {
  std::string queue;                                         // empty: the default destination
  std::string title;                                         // the job's name (UTF-8)
  std::string format;                                        // its MIME type
  std::vector<std::pair<std::string, std::string>> options;  // job attributes of keyword value
};

// Makes a job of the document's queue, writes its name ("labels-12") as a line on `named` once
// the server takes its document, then sends everything `input` holds as that document.
// Throws SpoolRefusal, with the server's reason, when the queue refuses the job or the server
// does not take the document: the job is then not printed.
void PrintDocument(const SpoolDocument& document, int input, std::FILE* named);

}  // namespace quillmark
