#pragma once
#include <string>
#include <string_view>

#include "platform/machine/failure.h"
#include "platform/printer/printer_wait.h"
#include "platform/printer/render_options.h"

namespace quillmark {

// The virtual printer draws with cairo, which the program itself never loads: a port's jobs
// are drawn by a run of the quillmark-render tool in its port mode. Run by a port as
//
//   quillmark-render --port pdf|png -o FILE --paper NAME --pins 9|24 --margin INCHES --dpi N
//                    [--stock 1-6] [--skip-blank] [--jobs STOCK:BYTES,...]
//                    [--sheet NAME --start N --offset X,Y --scale S]
//
// (--jobs, a port's only: the stock 0-6 and the length of each job of the stream, when the
// program named the stock of one; --skip-blank, a port's only: a stream that prints nothing,
// codes alone, gives no FILE), the tool reads the stream on its standard input, writes FILE in
// the format named whatever FILE is called, and exits with the failure the port reports: 0 when
// FILE is written, 57 for an I/O error, 25 (device fault) for any other failure.

// The exit status of the tool's port mode for the failure that stopped it, and the failure a
// port reports for that status: an I/O error stays one, everything else is a device fault.
int PortExitStatus(const Failure& failure);
DosError PortFailureOfExit(int status);

// The quillmark-render installed beside the running program.
std::string RenderToolBeside();

// Draws `stream` into `output` by running `tool` in its port mode, without a shell, as a
// PrintProcess (so that its output and errors never reach the screen), waiting for it as long
// as it draws but making the interruption check of `wait` between the slices of the wait: a
// signal ends the wait, and the tool with it. Throws Failure 57, naming `output`, when the
// tool reports an I/O error, and 25 (device fault) when it reports another failure, cannot be
// run or is killed, the reason in the tool's words where it gives one.
void RenderOnTool(const std::string& tool, std::string_view stream, const RenderOptions& options,
                  const std::string& output, const PrinterWait& wait = {});

}  // namespace quillmark
