/*
 * Asks the print server for the attributes in kWanted and turns the answer into one text line for
 * each that it holds. StatusAnswer sends the request and looks the names up in their listed order,
 * while Values writes out what was found.
 */
#include "spool/spool_status.h"

#include "platform/printer/spool_tool.h"
#include "spool/cups_connection.h"

namespace quillmark {
namespace {

// What the answer tells, in the order it tells it.
constexpr const char* kWanted[] = {"printer-state", "printer-is-accepting-jobs",
                                   "printer-state-reasons"};

// The values of `attribute` as IPP writes them: keywords, enumeration names, true/false.
std::string Values(ipp_attribute_t* attribute) {
  std::string values;
  for (int i = 0; i < ippGetCount(attribute); ++i) {
    // Each value brings its own leading space, so the name and its values join up as
    // "printer-state idle".
    values += ' ';
    switch (ippGetValueTag(attribute)) {
      case IPP_TAG_ENUM:
        values += ippEnumString(ippGetName(attribute), ippGetInteger(attribute, i));
        break;
      case IPP_TAG_BOOLEAN:
        values += ippGetBoolean(attribute, i) ? "true" : "false";
        break;
      default:
        values += ippGetString(attribute, i, nullptr);
    }
  }
  return values;
}

}  // namespace

std::string StatusAnswer(const std::string& queue) {
  // Allow is not called again, so this one limit covers finding the default queue and the request
  // too.
  CupsConnection server(kCupsQueryTimeout);
  ipp_t* request = QueueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, server.QueueName(queue));
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kWanted)), nullptr, kWanted);
  const IppMessage answer = server.Demand(request);
  std::string lines;
  for (const char* name : kWanted) {
    // IPP_TAG_ZERO matches a value of any type, as the wanted attributes differ in theirs.
    if (ipp_attribute_t* attribute = ippFindAttribute(answer.get(), name, IPP_TAG_ZERO))
      lines += name + Values(attribute) + "\n";
  }
  return lines;
}

}  // namespace quillmark
