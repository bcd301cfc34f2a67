/*
 * Drains the inbox and passes each reply, after a sanitized log line, to the bridge that owns this
 * listener.
 */
#include "platform/ExActivityListener.h"

#include "engine/core/log.h"
#include "platform/AdsManagerInfo.h"

void ExActivityListener::sendToVelm(const std::string& ss) {
    engine::log::info("==============" + engine::log::sanitized(ss));
    bridge_.ReceiveJavaMessage(ss);
}

void ExActivityListener::deliverPending() {
    for (const std::string& message : inbox_->takeAll()) {
        sendToVelm(message);
    }
}
