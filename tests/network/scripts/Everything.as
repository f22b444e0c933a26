// A message with a property of every type that can be sent.

class Item {
    uint16 id;
    Item@ next;
}

class Everything : iNetMessage {
    bool flag;
    int8 i8;
    int16 i16;
    int i32;
    int64 i64;
    uint8 u8;
    uint16 u16;
    uint u32;
    uint64 u64;
    float f32;
    double f64;
    String text;
    String@ textHandle;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion rotation;
    Transform place;
    Item item;
    Item@ list;
    Item@ nothing;
    private int secret = 0;

    zUByte getType() { return 64; }

    void fill() {
        flag = true;
        i8 = -100; i16 = -30000; i32 = -2000000000; i64 = -9000000000000000000;
        u8 = 200; u16 = 60000; u32 = 4000000000; u64 = 0xFEDCBA9876543210;
        f32 = 0.1f; f64 = 0.1;
        text = "over the wire";
        @textHandle = String("by handle");
        v2 = Vector2(1, 2); v3 = Vector3(3, 4, 5); v4 = Vector4(6, 7, 8, 9);
        rotation = Quaternion(Vector3(0, 1, 0), 2);
        place.setRotation(Vector3(1, -2, 3), 1);
        place.setPosition(10, 20, 30);
        place.setScale(2, 3, 4);
        item.id = 11;
        secret = 12;
        // As deep as a message can be.
        for (uint16 id = 255; id > 0; --id) {
            Item first;
            first.id = id;
            @first.next = list;
            @list = first;
        }
    }

    bool isFilled() const {
        Everything e;
        e.fill();
        uint length = 0;
        for (const Item@ link = list; link !is null && link.id == length + 1; @link = link.next)
            ++length;
        return flag && i8 == e.i8 && i16 == e.i16 && i32 == e.i32 && i64 == e.i64 && u8 == e.u8 && u16 == e.u16 &&
               u32 == e.u32 && u64 == e.u64 && f32 == e.f32 && f64 == e.f64 && text == e.text &&
               textHandle == e.textHandle && v2 == e.v2 && v3 == e.v3 && v4 == e.v4 && rotation == e.rotation &&
               place.position == e.place.position && place.scale == e.place.scale &&
               place.quaternion.dot(Vector4(e.place.quaternion.x, e.place.quaternion.y, e.place.quaternion.z,
                                            e.place.quaternion.w)) > 0.99999f &&
               item.id == 11 && length == 255 && nothing is null && secret == 12;
    }
}
