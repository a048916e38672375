#pragma once

#include "os/url_opener.h"

#include <QCoroTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <utility>

namespace testing_support {

// How one operation of the fake answers: a value or a failure, after an optional delay.
struct FakeAnswer {
    bool value = true;
    QString failure; // non-empty: the operation throws UrlOpenerError with this text
    std::chrono::milliseconds delay {0};
};

inline FakeAnswer answers(bool value)
{
    FakeAnswer a;
    a.value = value;
    return a;
}

inline FakeAnswer fails(const QString &why)
{
    FakeAnswer a;
    a.failure = why;
    return a;
}

inline FakeAnswer answersAfter(std::chrono::milliseconds delay, bool value = true)
{
    FakeAnswer a;
    a.value = value;
    a.delay = delay;
    return a;
}

// Answers as told and counts. It must outlive the answers it has not given yet.
class FakeUrlOpener final : public os::UrlOpener
{
public:
    FakeAnswer canOpenAnswer;
    FakeAnswer openAnswer;
    QStringList canOpenCalls;
    QStringList openCalls;
    QStringList prepareCalls;
    int answered = 0; // operations that have given their answer (or failed)
    int pending = 0; // operations asked and not answered yet
    int mostPending = 0; // the most that were ever pending at once

    // Each address as it was asked for, in its text form.
    QCoro::Task<bool> canOpen(QUrl url) override
    {
        canOpenCalls.append(url.toString());
        return answer(canOpenAnswer);
    }

    QCoro::Task<bool> open(QUrl url) override
    {
        openCalls.append(url.toString());
        return answer(openAnswer);
    }

    void prepare(QUrl url) override { prepareCalls.append(url.toString()); }

private:
    QCoro::Task<bool> answer(FakeAnswer how)
    {
        mostPending = std::max(mostPending, ++pending);
        if (how.delay.count() > 0)
            co_await QCoro::sleepFor(how.delay);
        --pending;
        ++answered;
        if (!how.failure.isEmpty())
            throw os::UrlOpenerError(how.failure.toStdString());
        co_return how.value;
    }
};

// Makes a fresh fake the process-wide opener and returns it (owned by the registry).
inline FakeUrlOpener *registerFakeUrlOpener()
{
    auto fake = std::make_unique<FakeUrlOpener>();
    FakeUrlOpener *raw = fake.get();
    os::UrlOpener::setInstance(std::move(fake));
    return raw;
}

} // namespace testing_support

Q_DECLARE_METATYPE(testing_support::FakeAnswer)
