#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace velmoor::platform {
class Graphics;
}

namespace velmoor::shot {

// Writes every N-th frame of a run as a numbered PNG (velmoor-shot --frames DIR --every N):
// the frame drawn at step S, for S = N, 2N, 3N ..., goes to DIR/frame-SSSSSSSS.png (the step
// with eight digits), so the names sort in step order for tools that make a video of them.
class ShotFrameWriter {
public:
    ShotFrameWriter(std::string directory, int32_t every);

    // Creates the directory when it is missing. False, with a message on `err`, when that fails.
    bool Prepare(std::ostream& err);
    // Whether the frame of the step is one to write.
    bool Wants(int32_t step) const { return !_failed && step % _every == 0; }
    // Writes the step's frame when its turn has come. After a file that cannot be written it
    // reports it and writes no further frames.
    void OnFrame(int32_t step, platform::Graphics& graphics, std::ostream& err);
    // "velmoor-shot: wrote K frames to DIR".
    void Report(std::ostream& out) const;
    bool Failed() const { return _failed; }

    // The file name of the frame of a step: "frame-00000120.png".
    static std::string FrameName(int32_t step);

private:
    std::string _directory;
    int32_t _every;
    int32_t _written = 0;
    bool _failed = false;
};

}  // namespace velmoor::shot
