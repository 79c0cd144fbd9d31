#pragma once

namespace velmoor {

/// Sets up the engine's shared objects: the shared vectors and identity matrix, the stopwatch
/// and the unit ratio's reciprocal. The application calls it once at start; calling it again is
/// harmless.
void InitializeEngine();

}  // namespace velmoor
