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
    // With a limit, the text's first characters whose bytes fit it: a text is never cut
    // inside a character.
    std::string Encode(const QString& text, size_t limit = std::string::npos) const;

    // The code page of the user's locale (its LC_CTYPE character set): what "the system's
    // code page" is for text files here. UTF-8 where the locale names no character set (the
    // plain C locale), as everything on this system but the terminal then takes text.
    static std::string LocaleName();

  private:
    std::string FName;
    void* FHandle; // iconv_t
};

} // namespace qm
