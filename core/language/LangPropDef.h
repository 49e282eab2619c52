// The built-in list of translatable window texts: for each form class and component ("nil"
// for the form itself), the property and its English text. Loading a language translates
// them into the window-text tables, which the forms' translation components apply.
#pragma once

#include <span>

namespace qm {

struct TLangPropDef {
    const char* FormClass;
    const char* Component;
    const char* Property; // "Caption", "Hint" or "Title"
    const char* English;  // UTF-8
};

std::span<const TLangPropDef> LangPropDefs();

} // namespace qm
