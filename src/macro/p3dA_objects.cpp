// The commands on objects, the pen colour and the projection, and the expression statement.
#include "expr/ParsUnit.h"
#include "macro/p3dA.h"
#include "macro/p3dA_commands.h"
#include "objects3d/project3.h"
#include "objects3d/rtObj.h"

namespace {

// The slot number is checked before the array is indexed, since selectCommand stores any number it
// reads, including 0, negatives or 10 and above.
bool activeSlotInRange() {
    return activeMacroObject >= 1 && activeMacroObject <= maxObjects;
}

objectSlot& activeSlot() {
    return macroObjects[static_cast<std::size_t>(activeMacroObject)];
}

// macroError never stops the step, so ending the pass is what stops the macro, and only from the
// end of this step; every caller returns at once after a failed check.
void invalidObjectReference() {
    endPass();
    macroError("Invalid object reference");
}

// The object check: a selected slot holding a loaded object.
bool objectCheck() {
    if (activeSlotInRange() && activeSlot().occupied) {
        return true;
    }
    invalidObjectReference();
    return false;
}

// The compound check: the object check, and the object is a compound one.
bool compoundCheck() {
    if (activeSlotInRange() && activeSlot().occupied && activeSlot().objType == complex) {
        return true;
    }
    invalidObjectReference();
    return false;
}

// The cast holds only after compoundCheck, which confirms objType is complex; loadCommand stores a
// ComplexObj in exactly those slots.
ComplexObj& activeCompound() {
    return static_cast<ComplexObj&>(*activeSlot().obj);
}

Real expression() {
    return GetExpr(macro, processedCol);
}

// On a later pass an occupied slot keeps the object loaded by the first pass, and only the name is
// read so that the cursor ends past it. On the first pass, or into an empty slot, a fresh object
// replaces whatever the slot held.
void loadCommand(objectType kind, const std::string& defaultSuffix) {
    if (!firstIter && activeSlotInRange() && activeSlot().occupied) {
        if (seekArgument()) {
            readWord(); // already loaded on the first pass: pass over the name
        }
        return;
    }
    if (!activeSlotInRange()) {
        invalidObjectReference();
        return;
    }
    if (!seekArgument()) {
        return;
    }
    std::string name = readWord();
    setDefaultSuffix(name, defaultSuffix);
    const std::string path = objectPath + name;
    objectSlot& slot = activeSlot();
    if (kind == complex) {
        slot.obj = std::make_unique<ComplexObj>(path);
    } else {
        slot.obj = std::make_unique<Obj3d>(path);
    }
    slot.objType = kind;
    // A failed load reports the path and ends the pass.
    if (slot.obj->load() != 0) {
        macroError("Can not load " + path);
        endPass();
    }
    slot.occupied = true;
}

using ObjectOperation = void (BaseObject::*)(axisType, Real);

// rotate, scale and move share this parsing through the member pointer: an axis letter, then an
// expression for the amount.
void transformCommand(ObjectOperation operation) {
    if (!objectCheck() || !seekArgument()) {
        return;
    }
    readAxis();
    const Real value = expression();
    (activeSlot().obj.get()->*operation)(axis, value);
}

using ChildOperation = void (ComplexObj::*)(int16_t, axisType, Real);

// The arguments come in the order child number, axis, amount; look is refreshed with the character
// under the cursor before readAxis, because the expression may have moved it.
void childTransformCommand(ChildOperation operation) {
    if (!compoundCheck() || !seekArgument()) {
        return;
    }
    const Real child = expression();
    SkipBlanks(macro, processedCol);
    look = characterAt(processedCol);
    readAxis();
    const Real value = expression();
    (activeCompound().*operation)(lowWord(roundReal(child)), axis, value);
}

// Blanks on both sides of the comma are passed over, so "1 , 2" and "1,2" read alike.
void expectComma() {
    SkipBlanks(macro, processedCol);
    skipChar(macro, processedCol, ',');
    SkipBlanks(macro, processedCol);
}

} // namespace

// The number is not checked here; a bad slot surfaces as "Invalid object reference" at the next
// object command.
void selectCommand(Canvas&) {
    if (seekArgument()) {
        activeMacroObject = lowWord(roundReal(readNumber()));
    }
}

void loadComplexCommand(Canvas&) {
    loadCommand(complex, "3ds");
}

void loadSimpleCommand(Canvas&) {
    loadCommand(regular, "3d2");
}

void rotateCommand(Canvas&) {
    transformCommand(&BaseObject::rotate);
}

void scaleCommand(Canvas&) {
    transformCommand(&BaseObject::scale);
}

void moveCommand(Canvas&) {
    transformCommand(&BaseObject::move);
}

void rotateChildCommand(Canvas&) {
    childTransformCommand(&ComplexObj::rotateChild);
}

void scaleChildCommand(Canvas&) {
    childTransformCommand(&ComplexObj::scaleChild);
}

void moveChildCommand(Canvas&) {
    if (!compoundCheck() || !seekArgument()) {
        return;
    }
    const Real child = expression();
    SkipBlanks(macro, processedCol);
    const Real distance = expression();
    activeCompound().moveChild(lowWord(roundReal(child)), axis, distance);
}

// The three coordinates stand on one line with compulsory commas between them. When no
// argument is found before the macro ends, the pass ends quietly.
void placeCommand(Canvas&) {
    if (!objectCheck() || !seekArgument()) {
        return;
    }
    const Real x = expression();
    expectComma();
    const Real y = expression();
    expectComma();
    const Real z = expression();
    activeSlot().obj->goto3dPos(x, y, z);
}

void originCommand(Canvas&) {
    if (!objectCheck()) {
        return;
    }
    BaseObject& object = *activeSlot().obj;
    object.goto3dPos(0, 0, 0);
    object.scrPntUpdt = false;
}

// A colour index above 15 takes the row of its value modulo 16.
void paintCommand(Canvas& canvas) {
    if (!objectCheck()) {
        return;
    }
    const int32_t* colour = colorTemplate[colorIndex % 16];
    // The pen in force before is put back after painting, so this colour affects only this object.
    const uint32_t previousPen = canvas.pen();
    canvas.makePen(rgbOf(lowByte(colour[red]), lowByte(colour[green]), lowByte(colour[blue])));
    activeSlot().obj->paint(canvas);
    canvas.setPen(previousPen);
}

void colourBlackCommand(Canvas&) {
    colorIndex = 0;
}

void colourWhiteCommand(Canvas&) {
    colorIndex = 15;
}

// The index keeps only the value's low byte, whatever the expression yields.
void colourCommand(Canvas&) {
    if (seekArgument()) {
        colorIndex = lowByte(truncReal(expression()));
    }
}

void perspectiveCommand(Canvas&) {
    if (!seekArgument()) {
        return;
    }
    // look holds the argument character that seekArgument found: '0' turns perspective off, '1'
    // turns it on, and any other character leaves it as it was.
    if (look == '0') {
        perspective = false;
    } else if (look == '1') {
        perspective = true;
    }
}

// The value is discarded; the expression is evaluated only for what it does.
void statementCommand(Canvas&) {
    expression();
}
