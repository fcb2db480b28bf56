#pragma once
#include <string>
#include <string_view>

#include "platform/machine/failure.h"
#include "platform/printer/printer_target.h"
#include "platform/printer/printer_wait.h"
#include "platform/printer/render_options.h"
#include "platform/printer/sheet_template.h"

namespace quillmark {

// The virtual printer draws with cairo, which the program itself never loads: a port's jobs
// are drawn by a run of the quillmark-render tool in its port mode. Run by a port as
//
//   quillmark-render --port pdf|png -o FILE --paper NAME --pins 9|24 --margin INCHES [--dpi N]
//                    [--stock 1-6] [--skip-blank] [--jobs STOCK:BYTES,...]
//                    [--sheet NAME --start N --offset X,Y --scale S --rotation D
//                     [--printer NAME]]
//
// (--jobs, a port's only: the stock 0-6 and the length of each job of the stream, when the
// program named the stock of one; --skip-blank, a port's only: a stream that prints nothing,
// codes alone, gives no FILE), the tool reads the stream on its standard input, writes FILE in
// the format named whatever FILE is called, and exits with the failure the port reports: 0 when
// FILE is written, 57 for an I/O error, 25 (device fault) for any other failure. On its
// standard output it names, one "NAME=VALUE" a line, the job options a print queue is to be
// asked for with FILE: its paper as "media" (a PWG name, which a queue of a printer driver's PPD
// turns into the driver's page size of the same size).
//
//   quillmark-render --check-sheet NAME
//
// answers whether the tool finds the sheet template NAME (its own, or one of the gLabels
// database): one line, "cells N" with the cells of one sheet, or "problem TEXT".

// The exit status of the tool's port mode for the failure that stopped it, and the failure a
// port reports for that status: an I/O error stays one, everything else is a device fault.
int PortExitStatus(const Failure& failure);
DosError PortFailureOfExit(int status);

// The quillmark-render installed beside the running program.
std::string RenderToolBeside();
// The render tool the printer ports draw with: the one QM4_RENDER names among `environment`,
// else the one beside the program.
std::string RenderToolFor(const std::vector<std::string>& environment);

// Draws `stream` into `output` by running `tool` in its port mode, without a shell, as a
// PrintProcess (so that its output and errors never reach the screen), waiting for it as long
// as it draws but making the interruption check of `wait` between the slices of the wait: a
// signal ends the wait, and the tool with it. Throws Failure 57, naming `output`, when the
// tool reports an I/O error, and 25 (device fault) when it reports another failure, cannot be
// run or is killed, the reason in the tool's words where it gives one. Returns the job options
// the tool names for the document.
JobOptions RenderOnTool(const std::string& tool, std::string_view stream,
                        const RenderOptions& options, const std::string& output,
                        const PrinterWait& wait = {});

// The job options a print queue is asked for with the document of `sheet` (or of the
// options' paper without one), as the tool's port mode names them.
JobOptions DocumentJobOptions(const RenderOptions& options, const SheetTemplate* sheet);

// What the tool answers to --check-sheet NAME: the cells of a sheet, or what is wrong.
struct SheetCheck {
  int cells = 0;
  std::string problem;
};
SheetCheck CheckSheetOnTool(const std::string& tool, const std::string& name);

}  // namespace quillmark
