#pragma once
#include <string>
#include <string_view>

#include "platform/printer/render_options.h"

namespace quillmark {

// The settings of a drawing on the virtual printer, one grammar for the two places that take
// them: a port's setting ("pdf,a4,margin=0.5:FILE") and quillmark-render's options
// (--margin 0.5). Each is NAME=VALUE: "paper" (letter, a4, continuous), "pins" (9 or 24),
// "margin" (inches, 0 to 4), "stock" (1-6), "sheet" (a sheet template), "start" (cells of the
// first sheet already used), "offset" (X,Y in inches, or mm as in "1.5mm"; 2 inches at most),
// "scale" (0.9 to 1.1), "rotation" (degrees, -1 to 1) and "printer" (a calibrated printer:
// printer_calibration.h).

// Applies the setting `name` with `value` to `options`. Empty, or the one reason a value is
// refused, "NAME wants WHAT, not 'VALUE'" ("margin wants inches from 0 to 4, not '5'"), or
// "unknown setting 'NAME'".
std::string ApplyRenderSetting(std::string_view name, std::string_view value,
                               RenderOptions& options);

// Applies settings as they stand between a virtual printer's kind and its colon ("a4,24" or
// "sheet=avery-5196,offset=1mm,0") to `options`: the words are separated by commas (so an
// offset's Y is the word after its X), and a word without "=" is a paper's name or the pins.
// Empty, or what is wrong with the first setting that is not one (ApplyRenderSetting, or
// "unknown setting 'WORD'").
std::string ApplyVirtualSettings(std::string_view settings, RenderOptions& options);

}  // namespace quillmark
