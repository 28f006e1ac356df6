#pragma once

// Restricts the calling process, for good, to what a reader child needs:
// reading, seeking and memory, writing to writeFd only, and ending. Any
// other system call kills the process (SIGSYS), so a memory fault in a
// library cannot write files, start programs, reach the network or signal
// others. While opening, a library may still open files for reading and map
// code (a character set converter it loads); once its file is open, a second
// call without mayOpen takes that away too, and memory is never executable.
// Returns false where the kernel offers no such filter; the process then
// runs as before.
bool RestrictToReadingAndWriting(int writeFd, bool mayOpen = false);
