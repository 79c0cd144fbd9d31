#pragma once

#include <fstream>
#include <functional>
#include <string>

namespace velmoor::demo {

// The file a recorded run (velmoor-demos --record FILE) goes to, written once, however the run
// ends: by the program (Write, after the main loop or on an error) or by a call of std::exit
// that never returns to it, as the X library makes when the display goes away or another client
// destroys the window (WriteOnExit). The file is opened at once, so that a path that cannot be
// written stops the program before its window opens.
class TRecordingFile {
public:
    // Creates (or empties) the file; throws TDemoError when it cannot be written.
    explicit TRecordingFile(const std::string& path);
    // Stops writing at exit.
    ~TRecordingFile();
    TRecordingFile(const TRecordingFile&) = delete;
    TRecordingFile& operator=(const TRecordingFile&) = delete;

    // From now on, until Write or the destruction: should the process exit without either,
    // `script` is asked for the text and it is written first. For one file at a time.
    void WriteOnExit(std::function<std::string()> script);
    // Writes the text and closes the file; later calls (and the exit) write nothing. Throws
    // TDemoError when the text could not be written.
    void Write(const std::string& text);

private:
    static void _WriteAtExit();

    std::string _path;
    std::ofstream _file;
    bool _written = false;
    std::function<std::string()> _script;

    static TRecordingFile* s_atExit;  // the file std::exit writes; null for none
};

}  // namespace velmoor::demo
