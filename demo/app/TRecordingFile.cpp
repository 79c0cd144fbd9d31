/*
 * Opens the file in the constructor and fills it later through Write, called either by the program
 * or by the std::exit handler, which finds its file in s_atExit. Write clears that pointer and
 * sets _written before writing, so whichever comes first is the only one to write.
 */
#include "demo/app/TRecordingFile.h"

#include <cstdio>
#include <cstdlib>

#include "demo/drawing/TDemoError.h"

namespace velmoor::demo {

TRecordingFile* TRecordingFile::s_atExit = nullptr;

TRecordingFile::TRecordingFile(const std::string& path)
    : _path(path), _file(path, std::ios::binary | std::ios::trunc)
{
    if (!_file) {
        throw TDemoError("cannot write the recording " + _path);
    }
}

TRecordingFile::~TRecordingFile()
{
    if (s_atExit == this) {
        s_atExit = nullptr;
    }
}

void TRecordingFile::WriteOnExit(std::function<std::string()> script)
{
    // A function static, so the handler is registered once per process, however many files ask.
    static const bool registered = std::atexit(&TRecordingFile::_WriteAtExit) == 0;
    if (!registered) {
        throw TDemoError("cannot arrange to write the recording " + _path + " at exit");
    }
    _script = std::move(script);
    s_atExit = this;
}

void TRecordingFile::Write(const std::string& text)
{
    if (s_atExit == this) {
        s_atExit = nullptr;
    }
    if (_written) {
        return;
    }
    _written = true;
    _file << text;
    _file.close();
    // Checked after close, whose flush can fail even if the insertion did not.
    if (!_file) {
        throw TDemoError("cannot write the recording " + _path);
    }
}

void TRecordingFile::_WriteAtExit()
{
    TRecordingFile* file = s_atExit;
    if (file == nullptr) {
        return;
    }
    s_atExit = nullptr;
    try {
        file->Write(file->_script());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmoor-demos: %s\n", error.what());
    }
}

}  // namespace velmoor::demo
