// The item a child record of a saved scan becomes, by the kind in its flags.
#pragma once

#include "core/formatting/DateTime.h"

#include <cstdint>
#include <string_view>

namespace qm {

class TFolderItem;
class TItem;
class TStream;

// Creates (without appending) the item for a child record under parent: a loaded drive, a
// folder, a file in 32-bit fields when its size width is not eight bytes, a loaded folder
// root, a compressed file. Null for any other kind, which ends the list of children.
TItem* NewRecordChild(TFolderItem* parent, uint8_t flags, std::string_view name);

// The item part that ends every record: the three dates, the attributes and the owner index
// in the width its record's flags announce (OwnerWidthFlag of the index).
void WriteItemPart(TStream& stream, TDateTime created, TDateTime accessed, TDateTime modified,
                   uint32_t attributes, int32_t ownerIndex);

// The TypeList index of a loaded file: its name's extension upper-cased (TypeList's "none"
// entry when it has none), found or added.
int LoadedTypeIndex(std::string_view name);

} // namespace qm
