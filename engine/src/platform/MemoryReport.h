#pragma once

#include <string>

namespace bb::memoryreport {

// What the game itself holds in memory, as one log line of key=value counts:
// "memory: textures=… pixel_bytes=… uploaded_bytes=… fonts=… effect_bytes=…". Sizes are bytes;
// uploaded_margin_bytes is the part of the uploaded copies outside the pictures' visible bounds.
std::string line();

// SIGUSR1 asks for the line (a process watching the program's memory sends it at its peaks); the
// frame loop writes it. Does nothing where the signal does not exist.
void listenForSignal();
// True once for each signal received since the last call.
bool takeRequest();

}  // namespace bb::memoryreport
