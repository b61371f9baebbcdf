// Imported classes: a host declares classes whose members it runs as
// natives; scripts hold objects as values and reach members through them.
#include <gtest/gtest.h>

#include <map>

#include "pl_host.h"

namespace {

// Objects are plain numbers here: target is a key of the actors map, sector a key of the floors
// map, and 0 means no object.
struct TActorRec {
  int health = 0;
  uint32_t target = 0;
  uint32_t sector = 0;
};

// A host with a small world of actors and sectors behind the classes.
struct TClassHost : TTestHost {
  std::map<uint32_t, TActorRec> actors;
  std::map<uint32_t, int> floors;  // sector value -> floor height
  std::vector<std::string> seen;   // "class value" of each object a member got

  TClassHost() {
    // Comes first because the classes declared after it derive from TObject.
    compiler.Declare("type TObject = class property Tag: Integer read; end;");
    // !TSector is named once without members so that !TActor can use it as a property type. Its
    // full declaration follows in the same type section.
    compiler.Declare(
        "type !TSector = class(TObject);\n"
        "  !TActor = class(TObject)\n"
        "    function Name: string;\n"
        "    procedure Damage(amount: Integer);\n"
        "    property Health: Integer read write;\n"
        "    property Target: !TActor read write;\n"
        "    property Sector: !TSector read;\n"
        "  end;\n"
        "  !TSector = class(TObject) property FloorHeight: Integer read; end;\n"
        "  !TActors = class(TObject)\n"
        "    property Actor[key: LongWord]: !TActor read; default;\n"
        "    property Count: Integer read;\n"
        "  end;\n"
        "  TCounter = class(TObject) constructor Create(start: Integer); function Next: Integer; end;");
    // The class is called !TActor, which leaves the plain name free for a function. TActor(5) in a
    // script is therefore a call to the host that can answer nil, whereas TCounter(3) is a cast
    // that calls no native.
    compiler.Declare("function TActor(key: Integer): !TActor;");
    compiler.Declare("procedure FindActor(key: Integer): !TActor;");
    compiler.Declare("var Actors: !TActors;");
    // Notes the class and value of the object a member was called on, then hands the value back.
    // The natives below keep copies of this lambda and with it the address of the host, so a host
    // must not be copied or moved once built.
    auto self = [this](TPLNativeCall& call) {
      seen.push_back(call.ObjectClass(0) + " " + std::to_string(call.Object(0)));
      return call.Object(0);
    };
    // An unknown key gives 0, which the script sees as nil: key 5 gives 5, key 9 gives 0.
    auto key = [this](TPLNativeCall& call) {
      call.ReturnObject(actors.count(static_cast<uint32_t>(call.Int(0))) ? static_cast<uint32_t>(call.Int(0)) : 0);
      return true;
    };
    // The letters before the colon are the arguments and the one after it is the result: i
    // integer, s string, o object, v none. Names are registered in upper case, whatever the
    // spelling in the script.
    exec.RegisterNative("TACTOR", "i:o", key);
    exec.RegisterNative("FINDACTOR", "i:o", key);
    // A member is bound as class, dot, member, and a property adds READ or WRITE. The object is
    // argument 0, so a member's own arguments start at 1.
    exec.RegisterNative("TOBJECT.TAG.READ", "o:i", [self](TPLNativeCall& call) {
      call.ReturnInt(self(call) * 10);
      return true;
    });
    exec.RegisterNative("!TACTOR.NAME", "o:s", [self](TPLNativeCall& call) {
      call.ReturnStr("actor" + std::to_string(self(call)));
      return true;
    });
    exec.RegisterNative("!TACTOR.DAMAGE", "oi:v", [this, self](TPLNativeCall& call) {
      uint32_t k = self(call);
      if (actors.count(k)) actors[k].health -= static_cast<int>(call.Int(1));
      return true;
    });
    exec.RegisterNative("!TACTOR.HEALTH.READ", "o:i", [this, self](TPLNativeCall& call) {
      uint32_t k = self(call);
      // -1 cannot be mistaken for the health of a seeded actor, so a test can tell that the call
      // arrived without a valid object.
      call.ReturnInt(actors.count(k) ? actors[k].health : -1);
      return true;
    });
    exec.RegisterNative("!TACTOR.HEALTH.WRITE", "oi:v", [this, self](TPLNativeCall& call) {
      uint32_t k = self(call);
      if (actors.count(k)) actors[k].health = static_cast<int>(call.Int(1));
      return true;
    });
    exec.RegisterNative("!TACTOR.TARGET.READ", "o:o", [this, self](TPLNativeCall& call) {
      uint32_t k = self(call);
      call.ReturnObject(actors.count(k) ? actors[k].target : 0);
      return true;
    });
    exec.RegisterNative("!TACTOR.TARGET.WRITE", "oo:v", [this, self](TPLNativeCall& call) {
      uint32_t k = self(call);
      if (actors.count(k)) actors[k].target = call.Object(1);
      return true;
    });
    exec.RegisterNative("!TACTOR.SECTOR.READ", "o:o", [this, self](TPLNativeCall& call) {
      uint32_t k = self(call);
      call.ReturnObject(actors.count(k) ? actors[k].sector : 0);
      return true;
    });
    exec.RegisterNative("!TSECTOR.FLOORHEIGHT.READ", "o:i", [this, self](TPLNativeCall& call) {
      uint32_t s = self(call);
      call.ReturnInt(floors.count(s) ? floors[s] : 0);
      return true;
    });
    // The index of an array property follows the object, so the key is argument 1.
    exec.RegisterNative("!TACTORS.ACTOR.READ", "oi:o", [this](TPLNativeCall& call) {
      uint32_t k = static_cast<uint32_t>(call.Int(1));
      call.ReturnObject(actors.count(k) ? k : 0);
      return true;
    });
    exec.RegisterNative("!TACTORS.COUNT.READ", "o:i", [this](TPLNativeCall& call) {
      call.ReturnInt(static_cast<int64_t>(actors.size()));
      return true;
    });
    // A constructor has no object to be called on, so its signature starts with its own argument.
    // The start number itself becomes the object's value, and no memory stands behind it:
    // Create(41) gives 41 and Next gives 42.
    exec.RegisterNative("TCOUNTER.CREATE", "i:o", [](TPLNativeCall& call) {
      call.ReturnObject(static_cast<uint32_t>(call.Int(0)));
      return true;
    });
    exec.RegisterNative("TCOUNTER.NEXT", "o:i", [](TPLNativeCall& call) {
      call.ReturnInt(call.Object(0) + 1);
      return true;
    });
    // The actors target each other and stand in different sectors, so each step of a chain shows:
    // actor 5 targets 7, which is in sector 3 with floor 64.
    actors[5] = {40, 7, 2};
    actors[7] = {90, 5, 3};
    floors[2] = 16;
    floors[3] = 64;
  }

  // Runs with the global object Actors set, as a host does after a load.
  std::string RunWithActors(const std::string& source) {
    // A host can run several scripts, and the output of an earlier one must not show up in the
    // next result.
    out.clear();
    std::string err = Build(source);
    if (!err.empty()) return "COMPILE: " + err;
    // Any value but 0 would do, because the members of !TActors do not look at their object.
    if (!exec.SetGlobalObject("ACTORS", 1)) return "no global";
    // Compile and run errors come back in the same string as the output, so one comparison covers
    // all outcomes.
    if (!exec.RunMain()) return out + "RUN: " + exec.LastError().text;
    return out;
  }
};

}  // namespace

TEST(PLClasses, MembersReachTheHostWithTheObjectsValue) {
  struct TCase {
    const char* name;
    const char* source;
    const char* output;
  } cases[] = {
      {"property write and read", "begin TActor(5).Health := 100; Writeln(IntToStr(TActor(5).Health)); end.", "100\n"},
      {"method with arguments", "begin TActor(7).Damage(15); Writeln(IntToStr(TActor(7).Health)); end.", "75\n"},
      {"chains type-check and run", "begin Writeln(IntToStr(TActor(5).Target.Sector.FloorHeight)); end.", "64\n"},
      {"object property written", "begin TActor(5).Target := TActor(5); Writeln(TActor(5).Target.Name); end.", "actor5\n"},
      {"default property of a global object", "begin Writeln(Actors[7].Name + ' ' + IntToStr(Actors.Count)); end.", "actor7 2\n"},
      {"inherited member", "begin Writeln(IntToStr(TActor(7).Tag)); end.", "70\n"},
      {"procedure with a result class", "begin Writeln(IntToStr(FindActor(5).Health)); end.", "40\n"},
      {"constructor and a script variable", "var c: TCounter; begin c := TCounter.Create(41); Writeln(IntToStr(c.Next)); end.", "42\n"},
      {"equality by value", "begin if TActor(5) = Actors[5] then Writeln('same'); if TActor(5) <> TActor(7) then Writeln('differ'); end.", "same\ndiffer\n"},
      {"with an object", "begin with TActor(5) do begin Health := Health + 1; Damage(2); Writeln(Name + ' ' + IntToStr(Health)); end; end.", "actor5 39\n"},
      {"nil and Assigned", "var c: TCounter; begin if c = nil then Writeln('nil'); if not Assigned(TActor(9)) then Writeln('none'); c := TCounter(3); if Assigned(c) then Writeln(IntToStr(Integer(c))); end.",
       "nil\nnone\n3\n"},
  };
  for (const TCase& c : cases) {
    // Scripts change the actors, so each case gets its own host. The first sets the health of
    // actor 5 to 100, while a later one expects the seeded 40. In the with case, 40 + 1 - 2 gives
    // 39.
    TClassHost host;
    EXPECT_EQ(host.RunWithActors(c.source), c.output) << c.name;
  }
}

TEST(PLClasses, CallsOnNilReachTheHost) {
  TClassHost host;
  // Using a nil object does not stop the script. Both the read and the write reach the host with
  // value 0, where the write finds no actor and changes nothing.
  EXPECT_EQ(host.RunWithActors("begin Writeln(IntToStr(TActor(9).Health)); TActor(9).Health := 3; end."), "-1\n");
  ASSERT_EQ(host.seen.size(), 2u);
  // The class name is empty for a nil object, so only the space and the 0 remain.
  EXPECT_EQ(host.seen[0], " 0");
  host.seen.clear();
  EXPECT_EQ(host.RunWithActors("begin TActor(5).Health := TActor(5).Tag; end."), "");
  // Tag belongs to TObject, yet its reader is told the object's class, !TActor. The right side
  // runs first and gives 5 * 10 = 50, then the write gets the same object.
  EXPECT_EQ(host.seen, (std::vector<std::string>{"!TActor 5", "!TActor 5"}));
  EXPECT_EQ(host.actors[5].health, 50);
}

TEST(PLClasses, GlobalObjectsAreSetByNameAndReadAsValues) {
  TClassHost host;
  ASSERT_EQ(host.Build("var Mine: TCounter; begin end."), "");
  EXPECT_FALSE(host.exec.SetGlobalObject("MINE2", 1));
  // Four different bytes make the storage order visible: the value is held with the low byte
  // first, as 4, 3, 2, 1.
  ASSERT_TRUE(host.exec.SetGlobalObject("MINE", 0x01020304));
  bool found = false;
  for (size_t i = 0; i < host.exec.GlobalCount(); ++i) {
    TPLGlobalInfo g = host.exec.Global(i);
    if (g.name != "MINE") continue;
    found = true;
    EXPECT_EQ(g.typeName, "TCounter");
    EXPECT_EQ(g.base, PLB_Class);
    EXPECT_EQ(g.bytes, (std::vector<uint8_t>{4, 3, 2, 1}));
  }
  // Without this the test would pass even if the loop never met the variable.
  EXPECT_TRUE(found);
}

TEST(PLClasses, WrongUsesAreRefusedAtCompileTime) {
  struct TCase {
    const char* source;
    const char* message;
  } cases[] = {
      {"type TMine = class end; begin end.", "[Error] (1:14): Script classes are not supported\r\n"},
      {"begin Actors.Count := 3; end.", "[Error] (1:23): Property is read only\r\n"},
      {"procedure P(var x: Integer); begin end; begin P(TActor(5).Health); end.", "[Error] (1:49): Variable expected\r\n"},
      {"begin TActor(5).Mana := 1; end.", "[Error] (1:17): Unknown identifier 'MANA'\r\n"},
      {"begin if TActor(5) < TActor(7) then ; end.", "[Error] (1:20): Type mismatch\r\n"},
      {"var c: TCounter; begin c := 5; end.", "[Error] (1:29): Type mismatch\r\n"},
  };
  // Each message gives line and column and ends with a line break. The read-only error points at
  // the value after the assignment, column 23, not at the property name. A plain 5 is refused for
  // a class variable, though an explicit cast is accepted.
  for (const TCase& c : cases) {
    TClassHost host;
    EXPECT_EQ(host.Build(c.source), c.message) << c.source;
  }
}

TEST(PLClasses, MembersBindAsNativesAtLoad) {
  TClassHost host;
  std::vector<uint8_t> first;
  ASSERT_EQ(host.Build("begin Writeln(TActor(5).Target.Name); end."), "");
  // Copied because the next build replaces host.code. Building the same source again must give the
  // same bytes.
  first = host.code;
  ASSERT_EQ(host.Build("begin Writeln(TActor(5).Target.Name); end."), "");
  EXPECT_EQ(host.code, first);
  TPLExec bare;
  // Writeln is registered so that the missing class function is what stops the load. The names are
  // looked up in Load, before anything runs.
  bare.RegisterNative("WRITELN", "s:v", [](TPLNativeCall&) { return true; });
  EXPECT_FALSE(bare.Load(first));
  EXPECT_EQ(bare.LastError().text, "Unknown native 'TACTOR'");
}

// The constant index of a property write stays in its reference cell: the
// object before it is moved into a scalar cell of the same number.
TEST(PLClasses, AConstantIndexReachesThePropertyWriter) {
  TTestHost host;
  std::map<std::string, int64_t> store;
  host.compiler.Declare("type TStore = class property Item[name: string]: Integer read write; default; end;");
  host.compiler.Declare("var Store: TStore;");
  host.exec.RegisterNative("TSTORE.ITEM.READ", "os:i", [&store](TPLNativeCall& call) {
    call.ReturnInt(store[call.Str(1)]);
    return true;
  });
  // The order is object, index, new value, which puts the value at 2.
  host.exec.RegisterNative("TSTORE.ITEM.WRITE", "osi:v", [&store](TPLNativeCall& call) {
    store[call.Str(1)] = call.Int(2);
    return true;
  });
  // Store is never given an object, which does not matter as the natives ignore argument 0.
  // Reading a wrong name would add a key to the map, so the comparison below catches a lost index
  // on reads as well as on writes.
  EXPECT_EQ(host.Run("begin Store['A'] := 5; Store['B'] := Store['A'] + 1; Store.Item['C'] := 7; end."), "");
  EXPECT_EQ(store, (std::map<std::string, int64_t>{{"A", 5}, {"B", 6}, {"C", 7}}));
}
