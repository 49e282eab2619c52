// Starting the main program on a folder for a context-menu command: the program is the one
// the installer recorded, started by its absolute path with the arguments as a vector.
#pragma once

#include <string>
#include <vector>

namespace qm {

// The main program's path as the installer recorded it (the machine's `Path` of the main
// program's key), as file-system bytes; empty when it was never recorded.
std::string InstalledMainProgram();

// The main program's arguments for a command offset (1 to 5): the command's switches, "/E"
// and the folder; empty for any other offset.
std::vector<std::string> MainProgramArguments(unsigned offset, const std::string& folder);

// Starts `program` with `arguments` and lets it run on its own (it is reaped when it ends).
// The program inherits no descriptor but standard input, output and error. False when it
// could not be started.
bool StartMainProgram(const std::string& program, const std::vector<std::string>& arguments);

} // namespace qm
