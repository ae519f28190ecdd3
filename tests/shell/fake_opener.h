// An opener that records what it is asked to open and can be told to fail, for the console's tests.
#pragma once

#include "opener.h"
#include "trap.h"

#include <optional>

namespace quillet::shell::testing {

class FakeOpener : public Opener {
public:
    void open(const QString &target) override
    {
        m_targets.append(target);
        if (m_failure)
            throw *m_failure;
    }
    void failWith(Error error) { m_failure = std::move(error); }
    const QStringList &targets() const { return m_targets; }

private:
    QStringList m_targets;
    std::optional<Error> m_failure;
};

} // namespace quillet::shell::testing
