#pragma once

#include "network/BitStream.h"
#include "network/NetworkTypes.h"

#include <array>
#include <string_view>

namespace Zorvik::Network {

/// What the handshake makes of a password, so that the password itself never has to cross the wire. The host sends
/// a fresh random challenge, and the client answers with a proof: a hash of the challenge and of the identity that
/// it claims, keyed with the password. Such a proof is worth nothing for another challenge or identity.
/// The host's identity isn't in it: the client learns that only once it has proved the password, and the challenge,
/// which the host makes for one link alone, already ties the proof to it. Any thread may use this.
class PasswordKey {
public:
    static constexpr size_t CHALLENGE_SIZE = 32;
    static constexpr size_t PROOF_SIZE = 32;
    using Challenge = std::array<uint8_t, CHALLENGE_SIZE>;
    using Proof = std::array<uint8_t, PROOF_SIZE>;

    /// Readies the cryptography, the first time it is called. Nothing else of this class works while it is false.
    [[nodiscard]] static bool initialize();
    /// From the system's source of randomness.
    [[nodiscard]] static Challenge makeChallenge();

    explicit PasswordKey(std::string_view password);
    PasswordKey(const PasswordKey&) = delete;
    PasswordKey& operator=(const PasswordKey&) = delete;
    /// Wipes the key.
    ~PasswordKey();

    [[nodiscard]] Proof prove(const Challenge& challenge, Guid client) const;
    /// Takes as long for every answer of the right size, wherever it differs from the proof.
    [[nodiscard]] bool verify(ByteView answer, const Challenge& challenge, Guid client) const;

private:
    static constexpr size_t KEY_SIZE = 32;

    std::array<uint8_t, KEY_SIZE> key;
};

} // namespace Zorvik::Network
