#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/disk/dos.h"

namespace quillmark {

// Where the configuration files are when no QM4 variable names their home: the working
// directory when it holds `configName`, as before; otherwise the user's configuration folder,
// $XDG_CONFIG_HOME/quillmark (~/.config/quillmark when that is not set), made on first use and
// given the bundled configurations of `bundledDirectory` it does not hold yet, so that the
// program starts wherever it is typed. Returns the host directory to use as the home, or
// nothing for the working directory (also when QM4 is set, or no folder can be made).
std::optional<std::string> UserConfigurationHome(Dos& dos,
                                                 const std::vector<std::string>& environment,
                                                 const std::string& configName,
                                                 const std::string& bundledDirectory);

// The home (as HomeDir gives it) the program starts on to read the configuration `wanted`:
// the one QM4 names; without one, the working directory or the user's configuration folder,
// whichever holds it (see UserConfigurationHome).
std::string ConfigurationHomeDir(Dos& dos, std::vector<std::string> environment,
                                 const std::string& wanted);

// The bundled configurations installed with the program: ../share/quillmark beside it.
std::string BundledConfigurations();

}  // namespace quillmark
