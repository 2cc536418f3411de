/*
 * Turns a runtime type into readable C++ text without the namespace prefix.
 */
#include "model/state/TypeArgumentName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace vantorel::detail {

QString typeArgumentName(const std::type_info& type)
{
    int status = 0;
    // The demangled buffer comes from malloc, so std::free releases it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    QString name = status == 0 && demangled ? QString::fromUtf8(demangled.get()) : QString::fromLatin1(type.name());
    // Removes each occurrence, so nested arguments lose it too: QList<vantorel::Group> becomes
    // QList<Group>.
    name.remove(QStringLiteral("vantorel::"));
    return name;
}

} // namespace vantorel::detail
