// DataManager<T>: the base of a manager that keeps player data in the player's KeyValueStore
// (PlayerStore::Get()). T is the concrete manager, as for Manager<T>.
//
// Owns nothing but the subscriptions of its bindings, which live in LifetimeDisposables and so end
// when the manager is disabled. Encodings in the store:
//   integer, float, text  as themselves;
//   boolean               the integer 1 or 0; any non-zero integer reads as true;
//   date-time             the decimal text of DateTime::ToBinary(); the text "-1" reads as absent;
//   record                its JSON text (JsonRecord): absent reads as the caller's default, and
//                         text that gives no record is logged and also gives the default; the
//                         stored text is left as it is, so nothing of the player's is lost.
// No write flushes by itself: SaveData does (bindings may ask for it on every change). Changes that
// belong together (a purchase and the tutorial step it completes) are made under one SaveTogether():
// every save asked for while it lives becomes one flush as it ends, so they reach the store in one
// commit, or none of them does.
//
// A subclass binds its settings in ManagerInitialization:
//   BindBoolRP(SoundEnabled, "SoundEnabled", true, false);
// which loads the key into the value once, then stores every change (and the current value at once,
// so an absent key is created with its default).
#pragma once

#include "framework/core/Manager.h"
#include "framework/modules/DateTime.h"
#include "framework/modules/JsonRecord.h"
#include "platform/core/Log.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/store/PlayerStore.h"

#include <memory>
#include <string>
#include <string_view>

namespace wf {

template <class T> class DataManager : public Manager<T> {
public:
    // Reads: the stored value, or def when the key is absent (or holds another kind of value).
    int GetIntFromPrefs(std::string_view key, int def) const { return Store().GetInt(key, def); }
    float GetFloatFromPrefs(std::string_view key, float def) const { return Store().GetFloat(key, def); }
    // True for any stored integer but 0.
    bool GetBoolFromPrefs(std::string_view key, bool def) const {
        return Store().HasKey(key) ? Store().GetInt(key, def ? 1 : 0) != 0 : def;
    }
    std::string GetStringFromPrefs(std::string_view key, std::string_view def) const {
        return Store().GetString(key, def);
    }
    // def for an absent key or the text "-1"; text that is not a binary date-time is logged and gives def.
    DateTime GetDateTimeFromPrefs(std::string_view key, DateTime def) const {
        std::string text = Store().GetString(key, "-1");
        if (text == "-1") {
            return def;
        }
        if (auto parsed = DateTime::FromBinaryText(text)) {
            return *parsed;
        }
        Log::Error("[DataManager]: couldn't get correct date-time from key \"" + std::string(key) + "\"");
        return def;
    }

    // The stored record, or def when the key is absent; empty or unreadable text logs
    // "[DataManager]: couldn't get correct data for serializable from key \"<key>\"" and gives def.
    template <class R> R GetSerializedFromPrefs(std::string_view key, R def) const {
        if (!Store().HasKey(key)) {
            return def;
        }
        R record{};
        if (!ReadRecord(key, record)) {
            return def;
        }
        return record;
    }

    // The same read for records that cannot be copied or moved (they hold ObservableValues): a fresh
    // record filled from the store, or null when the key is absent or its text gives no record
    // (logged as above).
    template <class R> std::unique_ptr<R> ReadSerializedFromPrefs(std::string_view key) const {
        if (!Store().HasKey(key)) {
            return nullptr;
        }
        auto record = std::make_unique<R>();
        if (!ReadRecord(key, *record)) {
            return nullptr;
        }
        return record;
    }

    // Reads the stored record into record, whose own values stand for members that are absent. A
    // context that collects keeps every member that reads, leaves record's value in each one that
    // does not and holds those faults in ctx.Faults(). False (logged as above) when the key's text
    // gives no record at all: not JSON, not an object, or a fault when stopping at the first.
    template <class R> bool ReadSerializedInto(std::string_view key, R& record, JsonReadContext& ctx) const {
        std::string text = Store().GetString(key, "");
        try {
            JsonRecord::FromText(text, record, ctx);
        } catch (const JsonReadError& e) {
            LogUnreadable(key, e);
            return false;
        }
        for (const JsonReadError& fault : ctx.Faults()) {
            if (fault.Path().empty()) {
                LogUnreadable(key, fault);
                return false;
            }
        }
        return true;
    }

    // Writes (kept until the next SaveData).
    void SetIntToPrefs(std::string_view key, int value) { Store().SetInt(key, value); }
    void SetFloatToPrefs(std::string_view key, float value) { Store().SetFloat(key, value); }
    void SetBoolToPrefs(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }
    void SetStringToPrefs(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    void SetDateTimeToPrefs(std::string_view key, const DateTime& value) {
        Store().SetString(key, value.ToBinaryText());
    }
    template <class R> void SetSerializableToPrefs(std::string_view key, const R& record) {
        Store().SetString(key, JsonRecord::ToText(record));
    }

    // Bindings: set the value from the key (def when absent), then write it to the key now and on
    // every change, flushing after each write when saveOnChange is set. The value must outlive the
    // manager's enabled period (the binding ends when the manager is disabled).
    void BindIntRP(ObservableValue<int>& value, std::string key, int def, bool saveOnChange) {
        value.SetValue(GetIntFromPrefs(key, def));
        Bind(value, std::move(key), saveOnChange,
             [](DataManager& m, const std::string& k, const int& v) { m.SetIntToPrefs(k, v); });
    }
    void BindFloatRP(ObservableValue<float>& value, std::string key, float def, bool saveOnChange) {
        value.SetValue(GetFloatFromPrefs(key, def));
        Bind(value, std::move(key), saveOnChange,
             [](DataManager& m, const std::string& k, const float& v) { m.SetFloatToPrefs(k, v); });
    }
    void BindBoolRP(ObservableValue<bool>& value, std::string key, bool def, bool saveOnChange) {
        value.SetValue(GetBoolFromPrefs(key, def));
        Bind(value, std::move(key), saveOnChange,
             [](DataManager& m, const std::string& k, const bool& v) { m.SetBoolToPrefs(k, v); });
    }
    void BindStringRP(ObservableValue<std::string>& value, std::string key, std::string def,
                      bool saveOnChange) {
        value.SetValue(GetStringFromPrefs(key, def));
        Bind(value, std::move(key), saveOnChange,
             [](DataManager& m, const std::string& k, const std::string& v) { m.SetStringToPrefs(k, v); });
    }
    void BindDateTimeRP(ObservableValue<DateTime>& value, std::string key, DateTime def, bool saveOnChange) {
        value.SetValue(GetDateTimeFromPrefs(key, def));
        Bind(value, std::move(key), saveOnChange,
             [](DataManager& m, const std::string& k, const DateTime& v) { m.SetDateTimeToPrefs(k, v); });
    }

    // Flushes the store: every write so far survives a restart. Under a SaveTogether, the flush
    // waits for its end.
    void SaveData() {
        if (_savesHeld > 0) {
            _saveAsked = true;
            return;
        }
        Store().Flush();
    }

    // Holds this manager's saves while it lives; the last one to end flushes once if any was asked.
    class SaveScope {
    public:
        explicit SaveScope(DataManager& manager) : _manager(manager) { ++_manager._savesHeld; }
        ~SaveScope() {
            if (--_manager._savesHeld == 0 && _manager._saveAsked) {
                _manager._saveAsked = false;
                _manager.SaveData();
            }
        }
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;

    private:
        DataManager& _manager;
    };
    [[nodiscard]] SaveScope SaveTogether() { return SaveScope(*this); }

    // Deletes every key of the store (the whole application's, not only this manager's).
    void ResetData() { Store().DeleteAll(); }

protected:
    static KeyValueStore& Store() { return PlayerStore::Get(); }

private:
    int _savesHeld = 0;
    bool _saveAsked = false;

    template <class R> bool ReadRecord(std::string_view key, R& record) const {
        JsonReadContext stopAtFirst;
        return ReadSerializedInto(key, record, stopAtFirst);
    }

    static void LogUnreadable(std::string_view key, const JsonReadError& fault) {
        Log::Error("[DataManager]: couldn't get correct data for serializable from key \"" +
                   std::string(key) + "\"");
        Log::Warning("[DataManager]: " + std::string(key) + ": " + fault.what());
    }

    template <class V, class Write>
    void Bind(ObservableValue<V>& value, std::string key, bool saveOnChange, Write write) {
        this->LifetimeDisposables.Add(
            value.Subscribe([this, key = std::move(key), saveOnChange, write](const V& v) {
                write(*this, key, v);
                if (saveOnChange) {
                    SaveData();
                }
            }));
    }
};

} // namespace wf
