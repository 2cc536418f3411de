#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace vantorel {

// One member per argument, made on first use; equal arguments give the same
// member. Members live as long as the family unless released.
template <class Key, class Member> class Family final {
public:
    using Factory = std::function<std::unique_ptr<Member>(const Key&)>;

    Family(QString name, Factory factory)
        : m_name(std::move(name))
        , m_factory(std::move(factory))
    {
    }
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    const QString& name() const { return m_name; }

    Member& operator()(const Key& key)
    {
        auto it = m_members.find(key);
        if (it == m_members.end())
            it = m_members.emplace(key, m_factory(key));
        return *it.value();
    }

    bool contains(const Key& key) const { return m_members.contains(key); }
    qsizetype size() const { return m_members.size(); }
    QList<Key> keys() const { return m_members.keys(); }
    // Drops the member; the next use makes it again from its first value.
    void release(const Key& key) { m_members.remove(key); }

private:
    QString m_name;
    Factory m_factory;
    QHash<Key, std::shared_ptr<Member>> m_members;
};

} // namespace vantorel
