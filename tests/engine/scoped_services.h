#pragma once

#include "engine/haptics/haptics.h"
#include "engine/services/game_service.h"
#include "engine/services/native_host.h"
#include "engine/store/pref_store.h"

#include <memory>
#include <optional>
#include <utility>

namespace engine::test {

/// The engine's process-wide services for the lifetime of the object: a fresh in-memory store holding
/// `stored` from the start, and whatever the test installs through `use`. The services in place before
/// come back when it ends.
class ScopedServices {
public:
    explicit ScopedServices(PrefMap stored = {}) { put(PrefStore::inMemory(std::move(stored))); }
    ~ScopedServices() {
        if (gameService_) {
            installGameService(std::move(*gameService_));
        }
        if (host_) {
            installNativeHost(std::move(*host_));
        }
        if (haptics_) {
            installHaptics(std::move(*haptics_));
        }
        installPrefs(std::move(*prefs_));
    }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

    /// Installs `service` (a store, haptics, a native host or a game service) until the end.
    template <class T> T& use(std::unique_ptr<T> service) {
        T& installed = *service;
        put(std::move(service));
        return installed;
    }

private:
    // The first install of each kind keeps what it replaced; later ones drop the test's own.
    template <class T, class Install>
    static void swap(std::optional<std::unique_ptr<T>>& before, std::unique_ptr<T> next, Install install) {
        std::unique_ptr<T> replaced = install(std::move(next));
        if (!before) {
            before = std::move(replaced);
        }
    }
    void put(std::unique_ptr<PrefStore> store) { swap(prefs_, std::move(store), installPrefs); }
    void put(std::unique_ptr<Haptics> device) { swap(haptics_, std::move(device), installHaptics); }
    void put(std::unique_ptr<NativeHost> host) { swap(host_, std::move(host), installNativeHost); }
    void put(std::unique_ptr<GameService> service) {
        swap(gameService_, std::move(service), installGameService);
    }

    std::optional<std::unique_ptr<PrefStore>> prefs_;
    std::optional<std::unique_ptr<Haptics>> haptics_;
    std::optional<std::unique_ptr<NativeHost>> host_;
    std::optional<std::unique_ptr<GameService>> gameService_;
};

} // namespace engine::test
