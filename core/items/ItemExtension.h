// Optional per-item data (hashes, duplicate groups). An item owns at most one extension;
// while attached, the extension also keeps the item's icon and type indices (see TItem).
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace qm {

class TItemExtension {
  public:
    virtual ~TItemExtension() = default;

    int32_t SavedIconIndex = -1;
    int32_t SavedTypeIndex = -1;
};

// Upper-case hex of a CRC-32 in eight digits ("00000000" for a computed zero); empty when there
// is none (not computed yet).
QString CRCString(std::optional<uint32_t> crc);
// Upper-case hex of an MD5 digest, empty while all bytes are zero.
QString MD5String(const std::array<uint8_t, 16>& digest);

class TDupItemExtension : public TItemExtension {
  public:
    int32_t DupGroup = -1;
};

class TDupMD5ItemExtension : public TDupItemExtension {
  public:
    QString GetMD5String() const { return MD5String(MD5); }
    // Empty while the head has not been read (0).
    QString GetHeadCRCString() const { return HeadCRC ? CRCString(HeadCRC) : QString(); }

    uint32_t HeadCRC = 0; // CRC-32 of the first 2048 bytes
    std::array<uint8_t, 16> MD5{};
};

class TDupMD5CRCItemExtension : public TDupMD5ItemExtension {
  public:
    QString GetCRCString() const { return CRCString(CRC); }

    std::optional<uint32_t> CRC; // none until computed: an empty file's CRC-32 is 0
};

class TCRCItemExtension : public TItemExtension {
  public:
    QString GetCRCString() const { return CRCString(CRC); }

    std::optional<uint32_t> CRC; // none until computed: an empty file's CRC-32 is 0
};

class TMD5ItemExtension : public TItemExtension {
  public:
    QString GetMD5String() const { return MD5String(MD5); }

    std::array<uint8_t, 16> MD5{};
};

class TMD5CRCItemExtension : public TMD5ItemExtension {
  public:
    QString GetCRCString() const { return CRCString(CRC); }

    std::optional<uint32_t> CRC; // none until computed: an empty file's CRC-32 is 0
};

} // namespace qm
