#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vantorel {

// A plug-in of the program, by target name: the same path from the program's
// folder in the build tree and where it is installed.
QString pluginFile(const QString& name);
// A program of the plug-in folder (one the app starts), by target name.
QString pluginProgramFile(const QString& name);

// A plug-in's instance, or why it cannot be had.
template <class Interface>
struct PluginLoad {
    Interface* plugin = nullptr;
    QString error;
    // What a use of a plug-in that failed to load reports, "<what> cannot be
    // loaded: <error>" (set by the loadPlugin that names what it loads).
    QString failure;
};

using PluginProblem = std::function<QString(QObject* instance)>;
using PluginWarning = std::function<void(const QString& error)>;

// Loads the plug-in from the file once per process and interface: later calls,
// from any thread, answer the same, and a failure is warned of once. `problem`
// says why a loaded instance cannot serve (empty when it can). Never unloaded.
PluginLoad<QObject> loadPluginOnce(
    const QString& file, const char* iid, const PluginProblem& problem, const PluginWarning& warn);

// The plug-in of `Interface` in the file; `unavailable` says why one that loads
// cannot run here (empty when it can).
template <class Interface>
PluginLoad<Interface> loadPlugin(const QString& file, const QString& notThePlugin,
    const std::function<QString(const Interface&)>& unavailable, const PluginWarning& warn)
{
    const PluginProblem problem = [&](QObject* instance) {
        const Interface* plugin = qobject_cast<Interface*>(instance);
        if (!plugin)
            return notThePlugin;
        return unavailable ? unavailable(*plugin) : QString();
    };
    const PluginLoad<QObject> load = loadPluginOnce(file, qobject_interface_iid<Interface*>(), problem, warn);
    return { qobject_cast<Interface*>(load.plugin), load.error };
}

// A warning through qWarning, which any thread may use: "<what> cannot be
// loaded (<file>): <error>".
PluginWarning warnCannotLoad(const QString& what, const QString& file);

// The plug-in of `Interface` in the file, warned of with warnCannotLoad.
template <class Interface>
PluginLoad<Interface> loadPlugin(const QString& file, const QString& what, const QString& notThePlugin)
{
    PluginLoad<Interface> load = loadPlugin<Interface>(file, notThePlugin, {}, warnCannotLoad(what, file));
    if (!load.plugin)
        load.failure = what + QStringLiteral(" cannot be loaded: ") + load.error;
    return load;
}

} // namespace vantorel
