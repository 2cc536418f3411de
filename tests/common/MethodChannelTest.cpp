/*
 * Calls handlers by channel name through a ChannelMessenger and looks at the MethodResult that
 * comes back. A channel needs setHandler before invoke can reach anything, and setting another
 * handler takes the place of the earlier one.
 */
#include "common/MethodChannel.h"

#include <gtest/gtest.h>

using namespace vantorel;

TEST(MethodChannel, UnknownChannelAnswersNotImplemented)
{
    ChannelMessenger messenger;
    EXPECT_TRUE(messenger.invoke(QStringLiteral("none"), {QStringLiteral("x"), {}}).isNotImplemented());
}

TEST(MethodChannel, HandlerReceivesACopyAndCanBeRemoved)
{
    ChannelMessenger messenger;
    QVariantMap sent{{QStringLiteral("a"), 1}};
    messenger.setHandler(QStringLiteral("c"), [](const MethodCall& call) {
        QVariantMap copy = call.arguments.toMap();
        copy.insert(QStringLiteral("b"), 2);
        return MethodResult::success(copy);
    });
    const auto answer = messenger.invoke(QStringLiteral("c"), {QStringLiteral("m"), sent});
    EXPECT_EQ(answer.value().toMap().size(), 2);
    EXPECT_EQ(sent.size(), 1) << "the caller's value is untouched";

    // An empty function removes the entry, so the channel counts as having no handler.
    messenger.setHandler(QStringLiteral("c"), {});
    EXPECT_FALSE(messenger.hasHandler(QStringLiteral("c")));
}

TEST(MethodChannel, HandlerMayReplaceItselfWhileRunning)
{
    ChannelMessenger messenger;
    messenger.setHandler(QStringLiteral("c"), [&messenger](const MethodCall&) {
        // This replaces the function that is still running. It must stay alive until it returns,
        // so this call answers 1 and the new handler answers from the next call on.
        messenger.setHandler(QStringLiteral("c"), [](const MethodCall&) { return MethodResult::success(2); });
        return MethodResult::success(1);
    });
    EXPECT_EQ(messenger.invoke(QStringLiteral("c"), {}).value(), QVariant(1));
    EXPECT_EQ(messenger.invoke(QStringLiteral("c"), {}).value(), QVariant(2));
}
