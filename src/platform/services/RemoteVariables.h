#pragma once
// The publisher's remote variables: typed values by key, fetched at some point
// after start. Until they have arrived (isReady() false) every get answers its
// default. A get of a key the service does not know creates it with the default.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tv {

class RemoteVariables {
public:
    using ReadyListener = std::function<void()>;

    virtual ~RemoteVariables() = default;

    virtual bool isReady() const = 0;

    // A value of another kind under the key counts as unknown: the default is answered.
    virtual int32_t getInt(const std::string& key, int32_t defaultValue) = 0;
    virtual float getFloat(const std::string& key, float defaultValue) = 0;
    virtual bool getBool(const std::string& key, bool defaultValue) = 0;
    virtual std::string getString(const std::string& key, const std::string& defaultValue) = 0;

    // Called once, between frames, when the values arrive. Returns an id for removal;
    // owners that can be destroyed first (a world's loader) remove themselves.
    int addReadyListener(ReadyListener listener);
    void removeReadyListener(int id);

protected:
    // Tells every listener; a listener may remove itself or others meanwhile.
    void notifyReady();

private:
    std::map<int, ReadyListener> listeners_;
    int nextListenerId_ = 1;
};

} // namespace tv
