// A drawing that touches every part of a written file the reader brings back:
// layers, linetypes and text styles with names beyond ASCII, an associative
// dimension, a table, a multileader, an image, a multiline, a clipped block
// reference, layer states, a group, a layout with its own page setup and
// paper-space view, viewport tiles, a named view of that layout, block
// insertion units and an associative array block.
#pragma once

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "quorvane/doc/entities/array.hpp"
#include "quorvane/doc/drawing.hpp"

namespace round_trip {

using namespace quorvane;

inline doc::Drawing fixture() {
    doc::Drawing d = doc::Drawing::new_metric();
    // Releases before 2007 store text in the drawing's code page: Thai here.
    d.header.set("DWGCODEPAGE", doc::HVal::str("ANSI_874"));
    d.layers.push_back(doc::Layer::make("ผนัง-Walls"));
    doc::Layer hidden = doc::Layer::make("ซ่อน Hidden");
    hidden.color = color::Color::index(3);
    hidden.linetype = "DASHED2";
    hidden.on = false;
    d.layers.push_back(hidden);
    const double dashes[] = {5.0, -2.5};
    d.linetypes.push_back(doc::Linetype::simple("DASHED2", "Dashed __ __", dashes));
    doc::TextStyle thai;
    thai.name = "ตัวอักษร";
    thai.height = 2.5;
    d.text_styles.push_back(thai);

    auto add = [&](const doc::Space& space, std::string layer, doc::EntityKind kind) {
        doc::Common c;
        c.layer = std::move(layer);
        return *d.add(space, c, std::move(kind));
    };
    const doc::Handle wall =
        add(doc::Space::model(), "ผนัง-Walls", doc::Line{{0.0, 0.0, 0.0}, {100.0, 0.0, 0.0}});
    add(doc::Space::model(), "ซ่อน Hidden", doc::Circle{{50.0, 50.0, 0.0}, 10.0});

    doc::Text label;
    label.insert = {5.0, 5.0, 0.0};
    label.height = 2.5;
    label.value = "ห้องนอน 1";
    label.style = "ตัวอักษร";
    add(doc::Space::model(), "0", label);

    doc::Dimension dim;
    dim.kind = doc::DimKind::linear(0.0);
    dim.defpt = {100.0, -10.0, 0.0};
    dim.text_mid = {50.0, -10.0, 0.0};
    dim.first_measured = {0.0, 0.0, 0.0};
    dim.second_measured = {100.0, 0.0, 0.0};
    dim.measurement = 100.0;
    dim.style = "ISO-25";
    dim.assoc = {{"p13", wall, doc::AssocSnap::plain(doc::AssocSnap::Kind::Start)},
                 {"p14", wall, doc::AssocSnap::plain(doc::AssocSnap::Kind::End)}};
    add(doc::Space::model(), "0", dim);

    doc::Table table;
    table.insert = {0.0, 100.0, 0.0};
    table.col_widths = {20.0, 30.0};
    table.row_heights = {8.0, 8.0};
    table.cells = {{doc::TableCell{}, doc::TableCell{}}, {doc::TableCell{}, doc::TableCell{}}};
    table.cells[0][0].text = "ชื่อ";
    table.cells[1][1].text = "42";
    add(doc::Space::model(), "0", table);

    doc::MLeader leader;
    leader.leaders = {{{60.0, 60.0, 0.0}, {70.0, 70.0, 0.0}}};
    leader.landing = {75.0, 70.0, 0.0};
    leader.dogleg = 2.5;
    doc::MText note;
    note.insert = {78.0, 70.0, 0.0};
    note.height = 2.5;
    note.contents = "Note ข้อความ";
    leader.text = note;
    add(doc::Space::model(), "0", leader);

    doc::Image image;
    image.insert = {200.0, 0.0, 0.0};
    image.u = {0.1, 0.0, 0.0};
    image.v = {0.0, 0.1, 0.0};
    image.size = {640.0, 480.0};
    image.path = "images/site plan.png";
    image.name = "site plan";
    image.clip = {{-0.5, -0.5}, {319.5, 239.5}};
    image.clipping = true;
    add(doc::Space::model(), "0", image);

    const geom::Vec2 track[] = {{0.0, -50.0}, {50.0, -50.0}, {50.0, -80.0}};
    add(doc::Space::model(), "0",
        doc::MLine::make(doc::MLineStyle::default_style(), track, false, doc::MLineJust::Zero, 1.0));

    doc::Block door = doc::Block::make("ประตู");
    door.entities.push(doc::Entity{doc::Handle{0x5000}, doc::Common{},
                                   doc::EntityKind{doc::Line{{0.0, 0.0, 0.0}, {0.0, 9.0, 0.0}}}});
    door.units = 4;
    d.blocks["ประตู"] = std::make_shared<const doc::Block>(std::move(door));

    // Two doors in a row, as the array command leaves them.
    doc::Block row = doc::Block::make("*U1");
    doc::ArrayParams params;
    params.source = "ประตู";
    params.kind = doc::RectArray{2, 1, 20.0, 0.0, 0.0, 0.0};
    for (std::uint64_t k = 0; k < 2; ++k) {
        doc::Insert item;
        item.block = "ประตู";
        item.insert = {20.0 * static_cast<double>(k), 0.0, 0.0};
        row.entities.push(doc::Entity{doc::Handle{0x5001 + k}, doc::Common{}, doc::EntityKind{item}});
    }
    row.array_data = std::make_shared<const doc::AssocArrayData>(doc::AssocArrayData{params});
    d.blocks["*U1"] = std::make_shared<const doc::Block>(std::move(row));
    d.handle_seed = std::max<std::uint64_t>(d.handle_seed, 0x5003);
    doc::Insert ref;
    ref.block = "ประตู";
    ref.insert = {30.0, 0.0, 0.0};
    doc::ClipBoundary clip;
    clip.points = {{-1.0, -1.0}, {1.0, 5.0}};
    ref.clip = clip;
    const doc::Handle door_ref = add(doc::Space::model(), "0", ref);

    d.layer_states.push_back(doc::LayerState::make("ทั้งหมด", d.layers, "0"));
    d.layer_states.push_back(doc::LayerState::make("Walls only", {d.layers[0]}, "ผนัง-Walls"));
    d.groups.push_back(doc::Group{"Doors", "every door", true, {door_ref, wall}});

    doc::Layout sheet = doc::Layout::make("แผ่น A3", 1);
    sheet.page_setup.paper = "ISO A3 (420.00 x 297.00 MM)";
    sheet.page_setup.width_mm = 420.0;
    sheet.page_setup.height_mm = 297.0;
    sheet.page_setup.scale = 0.5;
    sheet.paper_view = doc::PaperView{{210.0, 148.5}, 320.0};
    d.layouts.push_back(std::move(sheet));
    doc::NamedView title;
    title.name = "Title block";
    title.center = {380.0, 20.0};
    title.width = 80.0;
    title.height = 40.0;
    title.layer_state = "Walls only";
    title.layout = "แผ่น A3";
    d.views.push_back(std::move(title));
    // Twists whose centres turn back exactly, so that repeated saves agree.
    d.vport_configs.push_back(doc::VportConfig{
        "Split",
        {doc::VportTile{{0.0, 0.0}, {0.5, 1.0}, {10.0, 20.0}, 50.0, 0.8, std::numbers::pi / 2.0},
         doc::VportTile{{0.5, 0.0}, {1.0, 1.0}, {100.0, 50.0}, 25.0, 0.8, -std::numbers::pi / 4.0}}});
    doc::Viewport view;
    view.center = {200.0, 150.0, 0.0};
    view.width = 300.0;
    view.height = 200.0;
    view.view_center = {50.0, 50.0};
    view.view_height = 200.0;
    view.id = 2;
    view.frozen_layers = {"ซ่อน Hidden"};
    add(doc::Space::paper("แผ่น A3"), "0", view);
    return d;
}

}  // namespace round_trip
