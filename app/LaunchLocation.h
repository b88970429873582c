#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Whether the application runs from a fixed, writable place. "Translocated": the executable lies
// in the temporary folder (an unpacked archive, a mounted image). "Read-only volume": it lies on
// read-only removable or optical media. A read-only system prefix (/usr, /app, /nix/store, /snap)
// is an installed copy and fine.
class LaunchLocation
{
public:
    enum class Verdict { ok = 0, translocated = 1, readOnlyVolume = 2 };

    struct Volume
    {
        bool readOnly = false;
        // The file system's kind, as statfs names it: "iso9660", "udf" or anything else.
        QString fileSystem;
        // Where the volume is mounted.
        QString mountPoint;
    };

    struct Probe
    {
        // The file system that holds a path; none with an error text when it cannot be read.
        std::function<std::optional<Volume>(const QString &path, QString *error)> volume;
        // The temporary folders, canonical.
        QStringList temporaryFolders;
        // The build tree's own bin folder, where the check does not apply.
        QString buildTreeBin;
    };

    // The live verdict for this executable.
    static Verdict check();
    static Verdict check(const QString &executablePath, const Probe &probe);
    static Probe liveProbe();
};
