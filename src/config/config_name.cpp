#include "config/config_name.h"

namespace quillmark {

std::string NormaliseConfigName(const std::string& configName) {
  std::string name = configName.substr(0, configName.find('.'));
  // Only a-z: DOS upper-cases nothing else, and CP437 letters above 127 stay as typed.
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name + ".CFG";
}

}  // namespace quillmark
