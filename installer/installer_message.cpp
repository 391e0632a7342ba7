#include "installer/installer_message.h"

#include <msiquery.h>

namespace tarvik_setup {
namespace {

void Send(MSIHANDLE install, INSTALLMESSAGE kind, const std::wstring& text) {
    // The text goes in field 1 under the template "[1]": put in the template itself, a bracket in it (a
    // user name in the path, say) would be read as a property reference.
    const MSIHANDLE record = MsiCreateRecord(1);
    if (!record)
        return;  // nothing else could carry the message either
    MsiRecordSetStringW(record, 0, L"[1]");
    MsiRecordSetStringW(record, 1, text.c_str());
    MsiProcessMessage(install, kind, record);
    MsiCloseHandle(record);
}

}  // namespace

void LogLine(MSIHANDLE install, const std::wstring& text) {
    Send(install, INSTALLMESSAGE_INFO, L"TarvikAttributes: " + text);
}

void ReportError(MSIHANDLE install, const std::wstring& text) {
    Send(install, INSTALLMESSAGE(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR), text);
}

std::wstring Property(MSIHANDLE install, const wchar_t* name) {
    DWORD length = 0;
    wchar_t empty[1] = L"";
    // Asked with a too small buffer first, the call answers the length without its terminating NUL.
    if (MsiGetPropertyW(install, name, empty, &length) != ERROR_MORE_DATA)
        return std::wstring();
    std::wstring value(length + 1, L'\0');
    length = static_cast<DWORD>(value.size());
    if (MsiGetPropertyW(install, name, &value[0], &length) != ERROR_SUCCESS)
        return std::wstring();
    value.resize(length);
    return value;
}

}  // namespace tarvik_setup
