/*
 * Implements the registry key tree, in which every lookup, insertion and removal goes through
 * Fold, so case-folded names are the map keys while nodes and values keep the spelling they were
 * created with. ToJson and FromJson convert a whole subtree recursively to and from the layout the
 * store writes. FromJson rebuilds from a possibly hand-edited file: entries it cannot understand
 * are dropped and reported through its damaged flag instead of failing the read. Since the maps
 * are ordered by folded name, KeyNames and ValueNames list names in that order.
 */
#include "platform/settings/RegistryTree.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace qm {

namespace {

// Keys nest this deep at most; a hand-edited file cannot make the converters recurse further.
constexpr int MaxKeyDepth = 256;

// Matched exactly on reading; a value with any other tag is dropped as damaged.
const QLatin1String TypeString("string");
const QLatin1String TypeInteger("integer");
const QLatin1String TypeBinary("binary");

QJsonObject ValueToJson(const RegistryValue& value) {
    QJsonObject json;
    switch (value.type) {
    case RegistryDataType::String:
        json.insert(QLatin1String("type"), TypeString);
        json.insert(QLatin1String("data"), value.text);
        break;
    case RegistryDataType::Integer:
        json.insert(QLatin1String("type"), TypeInteger);
        json.insert(QLatin1String("data"), value.integer);
        break;
    case RegistryDataType::Binary:
        json.insert(QLatin1String("type"), TypeBinary);
        // JSON has no byte strings, so binary data travels as Base64 text, decoded strictly by
        // ValueFromJson.
        json.insert(QLatin1String("data"), QString::fromLatin1(value.binary.toBase64()));
        break;
    }
    return json;
}

bool ValueFromJson(const QJsonValue& json, RegistryValue& value) {
    if (!json.isObject()) return false;
    const QJsonObject object = json.toObject();
    const QString type = object.value(QLatin1String("type")).toString();
    const QJsonValue data = object.value(QLatin1String("data"));
    if (type == TypeString && data.isString()) {
        value.type = RegistryDataType::String;
        value.text = data.toString();
        return true;
    }
    // JSON numbers arrive as doubles; only whole numbers within int32 range are accepted, so 3.5
    // or 2147483648 are rejected rather than truncated.
    if (type == TypeInteger && data.isDouble()) {
        const double number = data.toDouble();
        if (number != std::floor(number) || number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max())
            return false;
        value.type = RegistryDataType::Integer;
        value.integer = static_cast<int32_t>(number);
        return true;
    }
    if (type == TypeBinary && data.isString()) {
        // AbortOnBase64DecodingErrors makes malformed text fail instead of yielding partial bytes,
        // so the value is dropped and reported.
        const auto decoded = QByteArray::fromBase64Encoding(data.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return false;
        value.type = RegistryDataType::Binary;
        value.binary = *decoded;
        return true;
    }
    return false;
}

} // namespace

RegistryKeyNode* RegistryKeyNode::FindKey(const QString& name) {
    const auto it = FKeys.find(Fold(name));
    return it == FKeys.end() ? nullptr : it->second.get();
}

const RegistryKeyNode* RegistryKeyNode::FindKey(const QString& name) const {
    const auto it = FKeys.find(Fold(name));
    return it == FKeys.end() ? nullptr : it->second.get();
}

const RegistryValue* RegistryKeyNode::FindValue(const QString& name) const {
    const auto it = FValues.find(Fold(name));
    return it == FValues.end() ? nullptr : &it->second;
}

RegistryKeyNode& RegistryKeyNode::AddKey(const QString& name) {
    // operator[] adds an empty slot when the folded name is new, and the given spelling is stored
    // only then: AddKey("FOO") after AddKey("Foo") returns the same node, still named "Foo".
    auto& slot = FKeys[Fold(name)];
    if (!slot) slot = std::make_unique<RegistryKeyNode>(name);
    return *slot;
}

void RegistryKeyNode::AdoptKey(std::unique_ptr<RegistryKeyNode> node) {
    const QString folded = Fold(node->Name());
    // Any existing subkey with the same folded name is destroyed here, so pointers into that old
    // subtree dangle afterwards.
    FKeys[folded] = std::move(node);
}

bool RegistryKeyNode::RemoveKey(const QString& name) {
    return FKeys.erase(Fold(name)) > 0;
}

bool RegistryKeyNode::SetValue(const RegistryValue& value) {
    // try_emplace inserts only for a new folded name; otherwise every data field is compared,
    // whatever the type, so an identical value reports no change.
    const auto [it, added] = FValues.try_emplace(Fold(value.name), value);
    if (added) return true;
    RegistryValue& old = it->second;
    if (old.type == value.type && old.text == value.text && old.integer == value.integer &&
        old.binary == value.binary)
        return false;
    // The whole struct is assigned, so the old spelling is saved and put back afterwards.
    const QString spelling = old.name;
    old = value;
    old.name = spelling;
    return true;
}

bool RegistryKeyNode::RemoveValue(const QString& name) {
    return FValues.erase(Fold(name)) > 0;
}

// An empty path yields this node itself.
const RegistryKeyNode* RegistryKeyNode::Find(const QStringList& path) const {
    const RegistryKeyNode* node = this;
    for (const QString& name : path) {
        node = node->FindKey(name);
        if (!node) return nullptr;
    }
    return node;
}

RegistryKeyNode* RegistryKeyNode::Find(const QStringList& path) {
    // Reuses the const walk; the cast only restores the constness of a node reached from a
    // non-const this.
    return const_cast<RegistryKeyNode*>(std::as_const(*this).Find(path));
}

// Each step goes through AddKey, so existing keys keep their spelling; an empty path returns this
// node.
RegistryKeyNode& RegistryKeyNode::Add(const QStringList& path) {
    RegistryKeyNode* node = this;
    for (const QString& name : path)
        node = &node->AddKey(name);
    return *node;
}

QStringList RegistryKeyNode::KeyNames() const {
    QStringList names;
    names.reserve(static_cast<qsizetype>(FKeys.size()));
    for (const auto& [folded, key] : FKeys)
        names.append(key->Name());
    return names;
}

QStringList RegistryKeyNode::ValueNames() const {
    QStringList names;
    names.reserve(static_cast<qsizetype>(FValues.size()));
    for (const auto& [folded, value] : FValues)
        names.append(value.name);
    return names;
}

// Values are copied as they are; subkeys are cloned recursively under their own names, and only
// the top node is renamed.
std::unique_ptr<RegistryKeyNode> RegistryKeyNode::Clone(const QString& name) const {
    auto copy = std::make_unique<RegistryKeyNode>(name);
    copy->FValues = FValues;
    for (const auto& [folded, key] : FKeys)
        copy->FKeys.emplace(folded, key->Clone(key->Name()));
    return copy;
}

QJsonObject RegistryKeyNode::ToJson() const {
    QJsonObject json;
    // Empty members are left out, so a leaf key writes {}; FromJson reads a missing member as
    // empty.
    if (!FValues.empty()) {
        QJsonObject values;
        for (const auto& [folded, value] : FValues)
            values.insert(value.name, ValueToJson(value));
        json.insert(QLatin1String("values"), values);
    }
    if (!FKeys.empty()) {
        QJsonObject keys;
        for (const auto& [folded, key] : FKeys)
            keys.insert(key->Name(), key->ToJson());
        json.insert(QLatin1String("keys"), keys);
    }
    return json;
}

std::unique_ptr<RegistryKeyNode> RegistryKeyNode::FromJson(const QString& name, const QJsonObject& json,
                                                           bool& damaged, int depth) {
    auto node = std::make_unique<RegistryKeyNode>(name);
    // A missing or non-object member converts to an empty object and adds nothing; the wrongMember
    // check below flags the non-object case.
    const QJsonObject values = json.value(QLatin1String("values")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        RegistryValue value;
        value.name = it.key();
        // Names differing only in case: the first one read wins.
        if (!ValueFromJson(it.value(), value) || node->FindValue(value.name)) {
            damaged = true;
            continue;
        }
        node->SetValue(value);
    }
    const QJsonObject keys = json.value(QLatin1String("keys")).toObject();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const QString keyName = it.key();
        // Backslash is the path separator and empty names vanish in SplitRegistryPath, so such
        // keys could never be reached. The root is read at depth 0 and only nodes below depth
        // MaxKeyDepth take children, so keys nest at most 256 levels.
        if (keyName.isEmpty() || keyName.contains(QLatin1Char('\\')) || !it.value().isObject() ||
            depth >= MaxKeyDepth || node->FindKey(keyName)) {
            damaged = true;
            continue;
        }
        // damaged is shared by reference, so a problem anywhere in the subtree marks the whole
        // load.
        node->AdoptKey(FromJson(keyName, it.value().toObject(), damaged, depth + 1));
    }
    const auto wrongMember = [&](const char* member) {
        const QJsonValue v = json.value(QLatin1String(member));
        return !v.isUndefined() && !v.isObject();
    };
    if (wrongMember("values") || wrongMember("keys")) damaged = true;
    return node;
}

QStringList SplitRegistryPath(const QString& path) {
    // Leading, trailing and doubled separators yield nothing, so "\Software\\Foo\" gives Software
    // and Foo.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

} // namespace qm
