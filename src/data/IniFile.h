#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace data {

// A Windows-style INI file of the installation (Ayarlar/*.ini): sections in square
// brackets, "key=value" lines, keys with spaces kept, CRLF or LF line ends. Values
// are raw bytes; the caller decides their encoding. Writing keeps the keys of others
// and leaves the file readable by its owner only (some hold passwords).
class IniFile
{
public:
    explicit IniFile(const QString& filePath);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& filePath() const { return m_filePath; }

    // Reads the file; false when it is missing or cannot be read (then it is empty).
    bool load();
    // A null array when the key is missing.
    QByteArray value(const char* section, const char* key) const;
    void setValue(const char* section, const char* key, const QByteArray& value);
    // Writes what was loaded and set; false with a Turkish reason in *error.
    bool save(QString* error = nullptr) const;

private:
    struct Impl;
    QString m_filePath;
    std::unique_ptr<Impl> m_impl;
};

} // namespace data
