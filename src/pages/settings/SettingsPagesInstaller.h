#pragma once

// The settings pages' part of the composition root: the controller and the
// services the settings, tools and backup pages find in their engine, and the
// pages of the navigation labels they own.

#include "model/Enums.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QQmlEngine;

namespace vantorel {

class AppController;
class BackupService;
class CoreService;
class LandingConfig;
class PruneCache;

struct SettingsPagesInputs {
    AppController* controller = nullptr;
    CoreService* service = nullptr;
    LandingConfig* landing = nullptr;
    PruneCache* prune = nullptr;
    BackupService* backup = nullptr;
    // The debounced apply of the current profile.
    std::function<void()> scheduleApplyProfile;
    // The platform's hot-key code of a key event, and its held modifiers.
    std::function<std::optional<qint64>(quint32 nativeScanCode, int qtKey)> hotKeyCode;
    std::function<QList<KeyboardModifier>(Qt::KeyboardModifiers)> heldModifiers;
    // All app data cleared, ending in the exit sequence.
    std::function<QCoro::Task<>()> clearAllAppData;
    QString homeDir;
    // The save dialog over a prepared file (which it removes), and the open
    // dialog (none without a platform dialog).
    std::function<QCoro::Task<std::optional<QString>>(QString name, QString source)> saveFile;
    std::function<QCoro::Task<std::optional<QString>>()> pickFile;
};

void installSettingsPages(QQmlEngine& engine, const SettingsPagesInputs& in);

} // namespace vantorel
