#pragma once

#include <QObject>
#include <QString>

#include <optional>

// How the rest of the application sees the update checks. Conformers live on the main thread
// and emit `changed` whenever one of the values below changes.
class UpdateService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~UpdateService() override = default;

    // Whether a check can start now.
    virtual bool canCheckForUpdates() const = 0;
    // Whether checks run on their own schedule.
    virtual bool checksAutomatically() const = 0;
    virtual void setChecksAutomatically(bool enabled) = 0;
    // The version of a found update that the user has not been shown yet.
    virtual std::optional<QString> pendingUpdateVersion() const = 0;
    // Starts a check now.
    virtual void checkForUpdates() = 0;

signals:
    void changed();
};
