#pragma once

// A list of 100,000 customers is an answer of some 25 MB, built in fresh memory on every request. The C library
// hands memory that large back to the system when it is freed and asks for it again on the next request, and every
// page of it is then faulted in anew: on a virtual machine that costs more than writing the answer. The data server
// keeps freed memory for its next answers instead (up to a quarter of a gigabyte beyond what it uses).
namespace ProcessMemory {
// True when the C library took the settings (only the GNU one has them).
bool keepFreedMemoryForLargeAnswers();
}
