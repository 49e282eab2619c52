// The in-memory form of one registry root: keys holding typed values and subkeys, with
// case-insensitive names that keep the spelling they were first written with. Each node owns
// its values and subkeys; the store converts a whole tree to and from its JSON file.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

namespace qm {

enum class RegistryDataType { String, Integer, Binary };

struct RegistryValue {
    QString name; // spelling as first written
    RegistryDataType type = RegistryDataType::String;
    QString text;        // String
    int32_t integer = 0; // Integer
    QByteArray binary;   // Binary
};

class RegistryKeyNode {
  public:
    explicit RegistryKeyNode(QString name = QString()) : FName(std::move(name)) {}

    const QString& Name() const { return FName; }

    // Lookups ignore case; null when absent.
    RegistryKeyNode* FindKey(const QString& name);
    const RegistryKeyNode* FindKey(const QString& name) const;
    const RegistryValue* FindValue(const QString& name) const;

    // The named subkey, added when missing (an existing one keeps its spelling).
    RegistryKeyNode& AddKey(const QString& name);
    bool RemoveKey(const QString& name);
    // Sets a value's type and data; an existing value keeps its name's spelling.
    // Returns false when the value already held exactly that.
    bool SetValue(const RegistryValue& value);
    bool RemoveValue(const QString& name);

    // Follows a path of key names; null when any step is missing.
    const RegistryKeyNode* Find(const QStringList& path) const;
    RegistryKeyNode* Find(const QStringList& path);
    // Follows a path, adding every missing step.
    RegistryKeyNode& Add(const QStringList& path);

    QStringList KeyNames() const;
    QStringList ValueNames() const;

    // A deep copy under another name.
    std::unique_ptr<RegistryKeyNode> Clone(const QString& name) const;
    // Puts a node in as a subkey under its own name, replacing one of the same name.
    void AdoptKey(std::unique_ptr<RegistryKeyNode> node);

    // JSON form: {"values": {name: {"type": ..., "data": ...}}, "keys": {name: {...}}}.
    // Reading drops what it cannot understand and says so through `damaged`.
    QJsonObject ToJson() const;
    static std::unique_ptr<RegistryKeyNode> FromJson(const QString& name, const QJsonObject& json,
                                                     bool& damaged, int depth = 0);

  private:
    static QString Fold(const QString& name) { return name.toCaseFolded(); }

    QString FName;
    std::map<QString, RegistryValue> FValues;                  // by folded name
    std::map<QString, std::unique_ptr<RegistryKeyNode>> FKeys; // by folded name
};

// Splits a "\"-separated key path into its names, skipping empty ones.
QStringList SplitRegistryPath(const QString& path);

} // namespace qm
