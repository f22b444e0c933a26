// One whole game: a scene that uses every subsystem. All of it hangs on one object, and goes when that is dropped.

const String CONTENT = "../../Assets/Samples/";
const Vector3 UP(0, 0, 1);
const uint VIEW_SIZE = 48;

// A software renderer needs long for the island. So the camera sees it in one frame of so many, and else a bare corner.
const uint FRAMES_PER_GLANCE = 50;
const Transform OVERLOOK = placeAt(0, -9, 2);
const Transform CORNER = placeAt(0, 500, 2);

Transform placeAt(float x, float y, float z) {
    return Transform(Quaternion(), Vector3(x, y, z));
}

class Report : iNetMessage {
    String text;
    Transform place;

    zUByte getType() { return 0; }
}

class Tag : iRefObj {
    Array<String> words = {"a", "crate"};
}

class Round {
    Scene@ scene;
    Viewport viewport(0, 0, VIEW_SIZE, VIEW_SIZE);
    Array<Object@> objects;
    NetworkPeer host;
    NetworkPeer client;

    private ResourcePool@ pool;
    private Scene@ overlay = Scene(Partition());
    private Camera@ camera = Camera(60, 1, 0.3f, 60);
    private RenderTexture@ screen = RenderTexture(16, 16);
    private Label@ label;
    private CharacterProxy@ character;
    private Emitter@ emitter;
    private OpenALSource@ chime;
    private Timer@ timer;
    private uint frames, collisions, clipsEnded, picks, replies;

    Round(Control@ control, Partition@ partition, ResourcePool@ resources, uint port) {
        @pool = resources;
        @scene = Scene(partition);
        scene.world.gravity = UP * -9.81f;
        scene.simulationSpeed = 2;
        control.addScene(scene);

        loadLevel();
        addCrates();
        addCharacter();
        addDancer();
        addRagdoll();
        addOverlay();
        addSound();
        connect(port);

        control.stepped += StepCallback(this.step);
        @timer = control.createTimer(30, true);
        timer.elapsed += Action(this.emit);
        timer.start();
    }

    /// Whether every subsystem has been heard from.
    bool hasPlayed() const {
        return collisions > 0 && clipsEnded > 0 && picks > 0 && replies > 0;
    }

    private Object@ add(Object@ object, const Transform &in place) {
        object.xForm = place;
        scene.add(object);
        objects.add(object);
        return object;
    }

    private void loadLevel() {
        Level level(scene);
        level.load(CONTENT + "Island.fbx");
        level.getLight("Sun").setShadowMap(TX_32, TX_32);
        level.getLight("LampLight").setShadowMap(TX_32, TX_32);
        add(ObjectFactory().createCube(), CORNER * placeAt(0, 3, 0));

        add(camera, OVERLOOK);
        viewport.addCamera(0, camera);
        viewport.enableClear();

        Camera monitor(40, 1, 0.3f, 3);
        add(monitor, placeAt(-2, -5, 1));
        @monitor.debugInfoRef = DebugInfo();
        monitor.debugInfoRef.proxies = true;
        monitor.debugInfoRef.skeletons = true;
        Viewport inset(0, 0, 16, 16);
        inset.addCamera(0, monitor);
        inset.enableClear();
        screen.addViewport(inset);
        add(ObjectFactory().createCube(), placeAt(0, -5, 3)).model.setMaterial(screen.material);
    }

    private Object@ addCrate(float x, float z) {
        Object@ crate = add(ObjectFactory().createCube(), placeAt(x, -3, z));
        crate.model.setMaterial(pool.getMaterial(CONTENT + "Crate.zmat"));
        @crate.userRef = Tag();
        @crate.proxy = scene.world.createProxy(PT_DYNAMIC);
        crate.proxy.addBox(1, 1, 1);
        crate.proxy.collision += CollisionCallback(this.collided);
        return crate;
    }

    private void addCrates() {
        Object@ lowest = addCrate(2, 0.45f);
        Object@ middle = addCrate(2, 1.6f);
        Object@ top = addCrate(2.2f, 2.8f);
        scene.world.createHingeJoint(lowest, middle, Vector3(2, -3, 1), Vector3(1, 0, 0));
        scene.world.createSpringJoint(middle, top);
        scene.world.createBallJoint(lowest, top, top.position).setBreakingThreshold(0.001f);

        Object@ spark = ObjectFactory().createSphere(1);
        spark.setScale(0.1f);
        @spark.proxy = Proxy(PT_DYNAMIC);
        spark.proxy.addSphere(0.1f);
        @emitter = Emitter();
        add(emitter, placeAt(-3, -3, 2));
        emitter.addObjects(spark, 4);
        emitter.setVelocity(1, 2);
    }

    private void addCharacter() {
        Object@ body = add(Object(), placeAt(4, -3, 1));
        @character = scene.world.createCharacterProxy();
        character.addCapsule(0.35f, 0.9f);
        @body.proxy = character;
    }

    private Object@ loadRobot() {
        Object@ robot = ObjectFactory(pool).load(CONTENT + "Robot.fbx");
        @robot.animator = Animator();
        return robot;
    }

    private void addDancer() {
        Object@ dancer = add(loadRobot(), placeAt(0, -3, 0));
        dancer.animator.play("Walk");

        ObjectAnimation hop("hop", 30);
        hop.addFrames(Vector3(), UP * 0.2f, Vector3());
        hop.build(IM_LINEAR);
        dancer.animator.play(hop);
        dancer.animator.animationEnded += AnimEndedCallback(this.clipEnded);
    }

    private void addRagdoll() {
        Object@ robot = loadRobot();
        @robot.ragdoll = Ragdoll();
        add(robot, placeAt(-2, -3, 0.2f));

        const Array<String> spine = {"Hips", "Chest", "Head"};
        Bone@ parent;
        for (uint i = 0; i < spine.length(); ++i) {
            Bone@ bone = robot.ragdoll.addBone(spine[i], spine[i]);
            @bone.proxy = scene.world.createProxy(PT_DYNAMIC);
            bone.proxy.addSphere(0.15f);
            if (parent !is null)
                scene.world.createConeTwistJoint(parent, bone, bone.position, UP, UP);
            @parent = bone;
        }
    }

    private void addOverlay() {
        Camera flat(0, VIEW_SIZE, 0, -float(VIEW_SIZE), -10, 10);
        overlay.add(flat);
        viewport.addCamera(1, flat);

        Panel panel(24, 16);
        panel.model.setDrawMode(DM_EMISSIVE);
        overlay.add(panel);
        @label = Label(pool.getBitmapFont("../../Assets/Fonts/Sans14.fnt"), "0");
        panel.addChild(label);
    }

    private void addSound() {
        OpenALContext@ sound = OpenALDevice().createContext(scene);
        sound.makeCurrent();
        camera.link.add(sound.getListener());
        @chime = sound.createSource();
        add(chime, placeAt(1, 0, 1));
        chime.loop = true;
        chime.play(pool.getSound("../../Assets/Sounds/Chime.ogg"));
    }

    private void connect(uint port) {
        host.registerMessageClass(Report(), NetMessageCallback(this.reply));
        client.registerMessageClass(Report(), NetMessageCallback(this.replied));
        host.host(port, 2, function(state, peer, receipt) {}, "soak");
        client.connect("127.0.0.1", port, ConStateCallback(this.connected), "soak");
    }

    private void step(float) {
        label.text = String(++frames);
        character.move(Vector3(0, 1, 0));
        const bool glance = frames == 1 || frames % FRAMES_PER_GLANCE == 0;
        camera.xForm = glance ? OVERLOOK : CORNER;
        if (glance)
            screen.pick(8, 8, PickingCallback(this.picked));
    }

    private void emit() {
        if (emitter.scene !is null)
            emitter.emit(1, true);
    }

    private void connected(zConnectionState state, PeerID@ peer, int) {
        if (state == CS_CONNECTED)
            report(peer);
    }

    private void report(PeerID@ peer) {
        Report message;
        message.text = label.text;
        message.place = camera.xForm;
        client.send(message, peer, NR_RELIABLE_ORDERED);
    }

    private void reply(iNetMessage@ message, PeerID@ peer) { host.send(message, peer, NR_RELIABLE_ORDERED); }

    // The exchange never stops, so that there are messages under way when the round is dropped.
    private void replied(iNetMessage@, PeerID@ peer) {
        ++replies;
        report(peer);
    }

    private void collided(zCollisionEventType, Entity@, Entity@, CollisionInfo@) { ++collisions; }
    private void clipEnded(Entity@, Animation@) { ++clipsEnded; }
    private void picked(Scene@, Object@, Vector3, Vector3) { ++picks; }
}
