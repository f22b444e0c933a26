// A host and a client exchange a greeting. Both live in this script; in a game each would run on its own machine.
// There is no window.

const uint PORT = 27960;
const String PASSWORD = "open sesame"; // It keeps strangers out, but nothing is encrypted.

// A message is a class with a type from 0 to 64. All its properties are sent, so both ends need the same class.
class Chat : iNetMessage {
    String text;
    Vector3 position;

    zUByte getType() { return 0; }
}

Control@ app;
NetworkPeer server;
NetworkPeer client;

void main(Control@ control) {
    @app = control;
    server.registerMessageClass(Chat(), onServerChat);
    client.registerMessageClass(Chat(), onClientChat);
    if (!server.host(PORT, 8, onServerState, PASSWORD) || !client.connect("127.0.0.1", PORT, onClientState, PASSWORD))
        app.quit();
}

void say(NetworkPeer@ from, PeerID@ to, const String &in text) {
    Chat chat;
    chat.text = text;
    chat.position = Vector3(1, 2, 3);
    from.send(chat, to, NR_RELIABLE_ORDERED);
}

void onServerState(zConnectionState state, PeerID@ peer, zInt) {
    if (state == CS_NEWCONNECTION) {
        echo("Host: a player has joined.");
    } else if (state == CS_CLIENTLOST) {
        echo("Host: the player has left.");
        app.quit();
    }
}

void onServerChat(iNetMessage@ message, PeerID@ sender) {
    Chat@ chat = cast<Chat>(message);
    echo("Host: heard \"" + chat.text + "\" from " + chat.position.toString());
    say(server, sender, "Welcome!");
}

void onClientState(zConnectionState state, PeerID@ host, zInt) {
    if (state == CS_CONNECTED) {
        say(client, host, "Hello!");
    } else {
        echo("Client: no connection.");
        app.quit();
    }
}

void onClientChat(iNetMessage@ message, PeerID@) {
    echo("Client: heard \"" + cast<Chat>(message).text + "\"");
    client.shutDown();
}
