// mail_recorder: stands in for the mail program while the Wine test of the About window runs; the
// test registers it as the handler of mailto links.
//
//   mail_recorder RECORD_FILE ARGUMENT...
//
// Writes the arguments after RECORD_FILE to that file, one per line, byte for byte. The file appears
// whole: it is written under another name first and then renamed.

#include <windows.h>

#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    std::string text;
    for (int i = 2; i < argc; ++i) {
        if (i > 2)
            text += '\n';
        text += argv[i];
    }
    const std::string record = argv[1];
    const std::string partial = record + ".partial";
    const HANDLE file =
        CreateFileA(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const bool wrote =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    const bool closed = CloseHandle(file) != 0;
    if (!wrote || !closed)
        return 1;
    return MoveFileExA(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
