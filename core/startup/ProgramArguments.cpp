/*
 * Converts argv in order, program name first, passing each entry through LosslessDecode so that no
 * byte is lost.
 */
#include "core/startup/ProgramArguments.h"

#include "platform/LosslessText.h"

namespace qm {

QStringList ProgramArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << LosslessDecode(argv[i]);
    return arguments;
}

} // namespace qm
