// The settings that several windows and programs share (interface font, skin, language file,
// compare options), kept in the current user's registry under the running edition's own key;
// the machine-wide skin and language pack folders are read from the local machine. Only the
// compare options are held in memory.
#pragma once

#include <QString>

#include <cstdint>

namespace qm {

class TOptions {
  public:
    // Applies a stored font name and reads the compare options (15 when absent).
    TOptions();

    void SetFontName(const QString& name);
    QString GetFontName() const;
    void SetSkinForm(bool skinned);
    bool GetSkinForm() const;
    void SetSkinFile(const QString& path);
    QString GetSkinFile() const;
    // Stored under every edition's key, so that all editions use the chosen language.
    void SetLangFile(const QString& path);
    QString GetLangFile() const;
    QString GetSkinPackPath() const;
    QString GetLangPackPath() const;

    // Bits: 1 sizes, 2 last-write dates, 4 creation dates, 8 attributes, 16 base paths may differ.
    void SetCompareMode(int32_t mode);
    int32_t CompareMode() const { return FCompareMode; }

  private:
    int32_t FCompareMode = 15;
};

// Created by each GUI program's start-up routine (not under /INSTALL); null otherwise.
extern TOptions* Options;

} // namespace qm
