// A single-byte ("ANSI") code page codec over the C library's iconv, used by every writer of
// files that hold 8-bit texts. Characters the code page cannot hold become '?': no best-fit
// mapping, so what a reader sees is never a different, plausible-looking text.
// One object keeps one conversion state and is not thread-safe; use one per writer.
#pragma once

#include <QString>

#include <string>

namespace qm {

class CodePage {
  public:
    // The code page files are written in unless a caller picks another.
    static constexpr const char* DefaultName = "WINDOWS-1252";

    // Throws std::runtime_error when iconv does not know the code page.
    explicit CodePage(const char* name = DefaultName);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    const std::string& Name() const { return FName; }

    // The bytes of the text in the code page, one '?' for each character it cannot hold.
    std::string Encode(const QString& text) const;

  private:
    std::string FName;
    void* FHandle; // iconv_t
};

} // namespace qm
