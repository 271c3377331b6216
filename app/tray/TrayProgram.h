#pragma once

#include "tray/CommandLine.h"

class QApplication;

namespace korvane {

// Runs the tray program until it is told to exit; returns the exit code.
int runTrayProgram(QApplication& application, const CommandLine& command);

} // namespace korvane
