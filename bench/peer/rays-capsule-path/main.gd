# A frame of 100 ray casts across a room of 64 box colliders, one capsule move and one path query across a navigation
# mesh of 32 by 32 cells. It quits after PEER_FRAMES frames (600 when unset).
extends Spatial

const RAYS := 100
var frames_left := 600
var frame := 0
var player: KinematicBody
var navigation: Navigation

func _ready() -> void:
	if OS.has_environment("PEER_FRAMES"):
		frames_left = int(OS.get_environment("PEER_FRAMES"))
	var floor_body := StaticBody.new()
	var floor_shape := CollisionShape.new()
	floor_shape.shape = BoxShape.new()
	floor_shape.shape.extents = Vector3(16, 0.5, 16)
	floor_body.add_child(floor_shape)
	floor_body.translation = Vector3(0, -0.5, 0)
	add_child(floor_body)
	for i in range(64):
		var body := StaticBody.new()
		var shape := CollisionShape.new()
		shape.shape = BoxShape.new()
		shape.shape.extents = Vector3(0.5, 1, 0.5)
		body.add_child(shape)
		body.translation = Vector3((i % 8) * 4 - 14, 1, (i / 8) * 4 - 14)
		add_child(body)

	player = KinematicBody.new()
	var capsule := CollisionShape.new()
	capsule.shape = CapsuleShape.new()
	capsule.shape.radius = 0.35
	capsule.shape.height = 1.1
	capsule.rotation_degrees = Vector3(90, 0, 0)
	player.add_child(capsule)
	player.translation = Vector3(0, 0.9, 0)
	add_child(player)

	var mesh := NavigationMesh.new()
	var vertices := PoolVector3Array()
	for z in range(33):
		for x in range(33):
			vertices.append(Vector3(x - 16, 0, z - 16))
	mesh.vertices = vertices
	for z in range(32):
		for x in range(32):
			var a := z * 33 + x
			mesh.add_polygon(PoolIntArray([a, a + 33, a + 34, a + 1]))
	navigation = Navigation.new()
	var instance := NavigationMeshInstance.new()
	instance.navmesh = mesh
	navigation.add_child(instance)
	add_child(navigation)

func _physics_process(_delta: float) -> void:
	var space := get_world().direct_space_state
	var hits := 0
	for i in range(RAYS):
		var angle := TAU * i / RAYS + frame * 0.01
		var from := Vector3(0, 1, 0)
		if not space.intersect_ray(from, from + Vector3(cos(angle), 0, sin(angle)) * 30).empty():
			hits += 1
	var t := frame * 0.02
	player.move_and_slide(Vector3(cos(t), -1, sin(t)) * 3, Vector3.UP)
	var path := navigation.get_simple_path(Vector3(-15.5, 0, -15.5), Vector3(15.5, 0, 15.5 - (frame % 31)))
	if hits == 0 or path.empty():
		push_error("no hits or no path")
	frame += 1

func _process(_delta: float) -> void:
	frames_left -= 1
	if frames_left <= 0:
		get_tree().quit()
