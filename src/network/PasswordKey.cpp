/*
 * Turns a password into a fixed-size key and uses that for the handshake's proofs. Client and host
 * compute the same HMAC over challenge and identity; `verify` recomputes it through `prove` and
 * compares.
 */
#include "network/PasswordKey.h"

#include <sodium.h>

namespace Zorvik::Network {

static_assert(PasswordKey::PROOF_SIZE == crypto_auth_hmacsha256_BYTES);

namespace {

constexpr size_t GUID_SIZE = sizeof(Guid);

} // namespace

bool PasswordKey::initialize() {
    // `sodium_init` returns 1 when it was already done and negative on failure. The static makes
    // concurrent first calls wait for one result.
    static const bool initialized = sodium_init() >= 0;
    return initialized;
}

PasswordKey::Challenge PasswordKey::makeChallenge() {
    (void)initialize();
    Challenge challenge;
    randombytes_buf(challenge.data(), challenge.size());
    return challenge;
}

PasswordKey::PasswordKey(std::string_view password) {
    static_assert(KEY_SIZE == crypto_auth_hmacsha256_KEYBYTES && KEY_SIZE <= crypto_generichash_BYTES_MAX);
    (void)initialize();
    // HMAC would pad a short password with zero bytes, so that "pw" and "pw\0" proved alike. A hash of it can't.
    const ByteView bytes = asBytes(password);
    crypto_generichash(key.data(), key.size(), bytes.data(), bytes.size(), nullptr, 0);
}

PasswordKey::~PasswordKey() {
    sodium_memzero(key.data(), key.size());
}

PasswordKey::Proof PasswordKey::prove(const Challenge& challenge, Guid client) const {
    std::array<uint8_t, GUID_SIZE> identity;
    // Most significant byte first, by shifts of 56 down to 0, so that both ends hash the same
    // bytes whatever their byte order.
    for (size_t i = 0; i < GUID_SIZE; ++i)
        identity[i] = static_cast<uint8_t>(client >> (8 * (GUID_SIZE - 1 - i)));

    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key.data(), key.size());
    crypto_auth_hmacsha256_update(&state, challenge.data(), challenge.size());
    crypto_auth_hmacsha256_update(&state, identity.data(), identity.size());
    Proof proof;
    crypto_auth_hmacsha256_final(&state, proof.data());
    // The state derives from the key, so it is wiped with a call that the compiler won't drop.
    sodium_memzero(&state, sizeof state);
    return proof;
}

bool PasswordKey::verify(ByteView answer, const Challenge& challenge, Guid client) const {
    const Proof expected = prove(challenge, client);
    // The size comes first, since the comparison reads `expected.size()` bytes from both sides.
    return answer.size() == expected.size() && sodium_memcmp(answer.data(), expected.data(), expected.size()) == 0;
}

} // namespace Zorvik::Network
