// Reference peer for the save-file interop tests: Mono's BinaryFormatter writes and reads the two
// progress records. Compiled by the tests with mcs and run with mono; never shipped with the game.
//
//   write-level FILE STARS HIGHSCORE LEVELS FIRST   STARS "3,0,0" or "null"; LEVELS "1,1,0" or "null"
//   write-player FILE LEVEL HEALTH XP STAMINA
//   write-foreign FILE                              a record of another class with the same member names
//   read FILE                                       prints one line describing the object
using System;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class LevelData {
    public int[] Stars;
    public int highScore;
    public bool[] Levels;
    public bool IsGameStartedFirstTime;
}

[Serializable]
public class PlayerData {
    public int level;
    public int health;
    public int xp;
    public float stamina;
}

[Serializable]
public class ForeignRecord {
    public int level;
    public int health;
    public int xp;
    public float stamina;
}

// The game's files name its own library; the peer's classes answer for every library name.
sealed class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        Type t = Assembly.GetExecutingAssembly().GetType(typeName);
        if (t == null) throw new SerializationException("unknown class " + typeName);
        return t;
    }
}

static class NrbfPeer {
    static readonly CultureInfo Inv = CultureInfo.InvariantCulture;

    static int[] Ints(string s) {
        return s == "null" ? null : s.Length == 0 ? new int[0] : s.Split(',').Select(x => int.Parse(x, Inv)).ToArray();
    }

    static bool[] Bools(string s) {
        return s == "null" ? null : s.Length == 0 ? new bool[0] : s.Split(',').Select(x => x == "1").ToArray();
    }

    static string List<T>(T[] a, Func<T, string> f) {
        return a == null ? "null" : "[" + string.Join(",", a.Select(f)) + "]";
    }

    static void Write(string file, object o) {
        using (FileStream fs = File.Create(file)) new BinaryFormatter().Serialize(fs, o);
    }

    static int Main(string[] args) {
        try {
            switch (args[0]) {
            case "write-level":
                Write(args[1], new LevelData {
                    Stars = Ints(args[2]), highScore = int.Parse(args[3], Inv),
                    Levels = Bools(args[4]), IsGameStartedFirstTime = args[5] == "1" });
                return 0;
            case "write-player":
                Write(args[1], new PlayerData {
                    level = int.Parse(args[2], Inv), health = int.Parse(args[3], Inv),
                    xp = int.Parse(args[4], Inv), stamina = float.Parse(args[5], Inv) });
                return 0;
            case "write-foreign":
                Write(args[1], new ForeignRecord { level = 1, health = 2, xp = 3, stamina = 4 });
                return 0;
            case "read":
                object o;
                using (FileStream fs = File.OpenRead(args[1])) {
                    BinaryFormatter f = new BinaryFormatter();
                    f.Binder = new AnyLibraryBinder();
                    o = f.Deserialize(fs);
                }
                LevelData l = o as LevelData;
                PlayerData p = o as PlayerData;
                if (l != null)
                    Console.WriteLine("LevelData Stars={0} highScore={1} Levels={2} IsGameStartedFirstTime={3}",
                        List(l.Stars, x => x.ToString(Inv)), l.highScore,
                        List(l.Levels, x => x ? "1" : "0"), l.IsGameStartedFirstTime ? 1 : 0);
                else if (p != null)
                    Console.WriteLine("PlayerData level={0} health={1} xp={2} stamina={3}",
                        p.level, p.health, p.xp, p.stamina.ToString("R", Inv));
                else
                    Console.WriteLine("other " + o.GetType().FullName);
                return 0;
            }
            Console.Error.WriteLine("unknown command " + args[0]);
            return 2;
        } catch (Exception e) {
            Console.WriteLine("error " + e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
