/*
 * Builds configuration file names; one without a full stop is kept whole.
 */
#include "config/config_name.h"

#include "platform/text/cp437.h"

namespace quillmark {

std::string NormaliseConfigName(const std::string& configName) {
  return UpperCase(configName.substr(0, configName.find('.'))) + ".CFG";
}

}  // namespace quillmark
